# The Cloud Garden: a choice of three paths, then a choice of two on each.
title: The Cloud Garden #s3_title

Nuko floats up into the sky. Up here, the clouds are soft gardens. #s3_f0
Three little paths lead away. Which one shall Nuko take? #s3_f1
  * The flower path. #s3_choice_a
    Cloud flowers open up. A sleepy bee hums, and a little bunny hops. Who will Nuko visit? #s3_a_f0
      * The sleepy bee. #s3_a_choice_1
        The bee shares a drop of honey. Nuko says thank you and yawns. Good night! #s3_a1_f0
      * The little bunny. #s3_a_choice_2
        The bunny makes a cozy nest of petals. They snuggle up and fall asleep. Good night! #s3_a2_f0
  * The rainbow path. #s3_choice_b
    A rainbow shines over the clouds. Shall Nuko slide down it, or paint with its colors? #s3_b_f0
      * Slide down the rainbow. #s3_b_choice_1
        Wheee! Nuko slides all the way down into a soft pile of clouds. Good night! #s3_b1_f0
      * Paint with the colors. #s3_b_choice_2
        Nuko paints a blue moon and a pink sun. What a lovely picture! Good night! #s3_b2_f0
  * The star path. #s3_choice_c
    Stars twinkle all around. One star is tiny, and one is very big. Which one will Nuko visit? #s3_c_f0
      * The tiny star. #s3_c_choice_1
        The tiny star wants a friend. Nuko holds it close, and it glows warm. Good night! #s3_c1_f0
      * The big star. #s3_c_choice_2
        The big star gives Nuko a ride across the sky, slow and gentle. Good night! #s3_c2_f0
