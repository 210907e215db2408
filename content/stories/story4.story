# Captain Nuko: three places to sail to, each once in any order, then home.
title: Captain Nuko #s4_title

Captain Nuko sails his little ship on a calm sea. The waves whisper: shhh. #s4_f0
  spoken: Captain Nuko sails his little ship on a calm sea. The waves whisper: [[S:]].
An island, a sea monster and an old ship… Where shall Captain Nuko go now? #s4_f1
  choose: all
  * To the island. #s4_choice_isle
    On the island, palm trees sway. Nuko finds a shell that hums like the sea. #s4_isle_f0
    He keeps the shell in his pocket and rows back to his ship. #s4_isle_f1
  * To the sea monster. #s4_choice_monster
    The sea monster is big and green, but very shy. It only wants to play. #s4_monster_f0
    They splash and giggle together. Then the monster waves goodbye with its fin. #s4_monster_f1
  * To the old ship. #s4_choice_ship
    On the old ship, a parrot sits on a chest. “Open it!” it squawks. #s4_ship_f0
    Inside the chest is a warm, soft blanket. Nuko takes it along. #s4_ship_f1
The sky grows dark and the stars come out. It is time to sail home. #s4_final_f0
Nuko snuggles in his blanket and listens to his shell. His monster friend hums a lullaby. Good night, Captain! #s4_final_f1
