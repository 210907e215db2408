# The Little Owl: a choice of two ways, and both ways meet again at the owl's tree.
title: The Little Owl #s6_title

In the quiet night wood, a little owl sits on a stone. “I can't find my way home,” she says. #s6_f0
Nuko wants to help her. They can go through the tall grass, or over the stream. Which way shall they go? #s6_f1
  * Through the tall grass. #s6_grass
    The grass is tall and soft. The little owl rides on Nuko's head. Fireflies glow like tiny lamps. #s6_grass_f0
    A sleepy hedgehog peeks out. “Follow the fireflies,” he yawns. “They know the way.” #s6_grass_f1
  * Over the stream. #s6_stream
    Round stones lie in the stream. Nuko and the owl hop from stone to stone. #s6_stream_f0
    A kind duck swims by. “Your tree is just over there,” she says softly. #s6_stream_f1
# Both ways end here: the frames below the decision gather its branches.
There it is! A big old tree with a little round door, and a warm light inside. #s6_home_f0
Mama owl hugs her little owl with her soft wings. “Thank you, Nuko!” #s6_home_f1
Nuko rests on a mossy branch. The owls snuggle close. Good night, little owl! #s6_home_f2
