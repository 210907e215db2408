# Nuko Says Good Night: for children who cannot read yet. Each choice is one
# clear picture (an animal or a thing) whose label the narrator says aloud
# when the choices are offered and again when one is touched. Two choices,
# then two on each path, then the way home, the same for every path.
title: Nuko Says Good Night #s7_title

The moon is up. Nuko puts on his slippers and tiptoes outside. #s7_f0
The night is soft and quiet. But someone is still awake. Who will Nuko visit? #s7_f1
  * The sheep. #s7_choice_sheep
    The sheep lies in the soft grass. “Baa,” she says softly. “Hello, Nuko.” #s7_sheep_f0
    Her little lamb cannot sleep. He is afraid of the dark. What can Nuko give him? #s7_sheep_f1
      * A little star. #s7_sheep_choice_star
        Nuko holds up a little star. It glows gently over the grass. The little lamb smiles and closes his eyes. #s7_star_f0
      * A teddy bear. #s7_sheep_choice_teddy
        Nuko gives him a soft teddy bear. The little lamb hugs it tight and closes his eyes. #s7_teddy_f0
  * The duck. #s7_choice_duck
    The duck floats on the pond. “Hello, Nuko,” she whispers. #s7_duck_f0
    Her ducklings are still splashing. They do not want to sleep. Who can help? #s7_duck_f1
      * The frog. #s7_duck_choice_frog
        The frog sings a slow, sleepy song. Ribbit, ribbit. The ducklings snuggle up close. #s7_frog_f0
      * The fish. #s7_duck_choice_fish
        The fish blows tiny bubbles. Pop, pop, pop. The ducklings yawn and snuggle up close. #s7_fish_f0
Now everything is still. Nuko tiptoes home under the moon. #s7_end_f0
He climbs into his warm bed and pulls up his blanket. #s7_end_f1
“Good night, little friends,” Nuko whispers. Good night, Nuko. #s7_end_f2
