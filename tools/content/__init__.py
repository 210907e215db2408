"""The demo app's content build: makes the generated content from its
authored sources (run it as tools/build-content.py).

Sources (committed):
  content/source/texts.json       every text, every language
  content/art/*.svg               the drawings (see tools/draw-art.py)
  content/art/templates/*.svg.in  pictures that carry words, and the video frames

Products, by module:
  texts     content/resources/languages.json     the translation table "languages"
  voices    content/data/story{2,3,4}_voices.json, bedtime_voices.json, ui_voices.json   narration banks
            content/voice/<code>/<id>.wav        narration clips (espeak-ng, then sox)
  timings   content/voice/<code>/<id>.words.json the clip's word timings (libespeak-ng word events)
  sounds    content/data/nuko_sounds.json        the effect sound bank
            content/sounds/*.wav                 effect sounds (sox, espeak-ng), and the lullaby (sox)
  clips     content/{voice,sounds}/clips.json    each clip's frames, rate, channels, size, SHA-256
  pictures  content/pictures/*.png               pictures (rsvg-convert)
  video     content/video/s2_f0.mp4              the video of story 2, frame 0 (ffmpeg)

Before anything is made, every voice line is checked (module spelling): a
word espeak-ng would spell out letter by letter stops the build; such a line
takes a spoken form beside its text (see texts).

The cache (module cache) records every product in content/.build/manifest.json
with a hash of all its inputs (text, voice, settings, tool versions, recipe)
and the SHA-256 of the file it made; an item is made again when an input
changed or its file is no longer the one made (replaced or edited since), and
products no source names any more are removed. The module build puts it all together. Python 3 standard library
only; the tools it runs are installed by tools/install-deps.sh.
"""
