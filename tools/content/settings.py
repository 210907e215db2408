"""The tables the build's parts share: the languages, which text groups are
narrated, and the sample rate of every clip."""

# The language code table, in index order (index 1 = "es" ... 11 = "tk").
LANGS = ["es", "en", "pt", "zh", "ja", "ko", "fr", "it", "de", "ru", "tk"]
ORIGINAL_LANG = "en"
# The interface and frame prompts are narrated in every language (the
# interface voice prompt lists of AudioSystem, one per language, read these
# same files).
PROMPT_LANGS = LANGS

# Groups of texts.json narrated like a story's lines, with their banks: the
# bedtime "good night" line, in every language. The stories' own groups and
# banks come with their compiled texts (content/source/stories/).
STORY_BANKS = [("bedtime", "bedtime_voices")]
PROMPT_GROUPS = ["prompts", "iface"]

RATE = 22050            # of every clip, voices and sounds
