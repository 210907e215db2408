/*
 * On the scene's first frame the music level is set and the music is started on the sound
 * manager's shared channel, unless that channel already plays it.
 */
#include "audio/SceneMusic.h"

#include "audio/SSoundManager.h"
#include "platform/scene/FieldCodec.h"

namespace nuko {

void SceneMusic::describe(ClassBuilder<SceneMusic>& b) {
  b.kind("SceneMusic");
  b.field("Music", &SceneMusic::Music).help("The looping music of the scene.");
  b.field("Level", &SceneMusic::Level)
      .help("Its level here, 0 to 1: 1 on the main screen, lower under a story.");
  b.method<&SceneMusic::Play>("Play");
}

void SceneMusic::onFirstFrame() {
  Play();
}

void SceneMusic::Play() {
  SSoundManager& sound = SSoundManager::GetInstance();
  // Set before both early returns, so a scene with no music, or with the same music, still brings
  // its own level.
  sound.setMusicLevel(Level);
  if (!Music) return;
  AudioChannel& channel = sound.musicChannel();
  // Names are compared, not pointers, so another clip object of the same name also counts as the
  // same music.
  if (channel.isPlaying() && channel.clip() && channel.clip()->name() == Music->name()) return;
  sound.playMusic(Music);
}

}  // namespace nuko
