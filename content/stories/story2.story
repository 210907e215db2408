# The Little Moon Boat: seven frames in a row, the first one a video.
title: The Little Moon Boat #s2_title

The moon comes up, round and soft. By the pond, a little boat is waiting. #s2_f0
  video: video/s2_f0.mp4
Nuko climbs into the boat. It rocks gently, like a cradle. #s2_f1
A firefly lands on the boat. “I will light the way,” it whispers. #s2_f2
They float past sleepy frogs. The frogs sing softly: ribbit, ribbit. #s2_f3
A little fish jumps up to say hello. Splash! Then everything is calm again. #s2_f4
The boat reaches a tiny island, covered in soft moss. #s2_f5
Nuko curls up on the moss. The moon smiles. Good night, Nuko. #s2_f6
