"""The content build's checks on voice lines and the spoken forms: a word
espeak-ng would spell out stops the build, and a spoken form is said while
the shown text is what the read-along lights."""
import json
import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from content import spelling, texts, timings, voices  # noqa: E402
from content.common import BuildError  # noqa: E402
from content.settings import LANGS  # noqa: E402


def entry(code, text, spoken=None):
    e = {c: "Nuko." for c in LANGS}
    e.update({"group": "story2", code: text})
    if spoken is not None:
        e["spoken"] = {code: spoken}
    return e


class SpelledOutWords(unittest.TestCase):
    def test_lines_with_a_word_spelled_out_are_refused_by_id_and_language(self):
        cases = [  # (language, shown text, spoken form or None, the word refused or None)
            ("en", "The waves whisper: shhh.", None, "shhh"),
            ("es", "Las olas susurran: shhh.", None, "shhh"),
            ("it", "Le onde sussurrano: sss.", None, "sss"),
            ("de", "Die Wellen flüstern: pssst.", None, "pssst"),
            ("ru", "Волны шепчут: тсс.", None, "тсс"),
            ("tk", "Dalgalar fısıldıyor: şşşt.", None, "şşşt"),
            ("en", "The waves whisper: shhh.", "The waves whisper: [[S:]].", None),
            ("en", "The waves whisper: hush.", None, None),
            ("fr", "Les vagues murmurent : chut.", None, None),
            ("ru", "Здесь облака — мягкие сады.", None, None),
            ("en", "Good night, Nuko.", "Good night, Nkk.", "nkk"),
        ]
        for code, text, spoken, refused in cases:
            with self.subTest(code=code, text=text, spoken=spoken):
                texts = {"s9_f0": entry(code, text, spoken)}
                if refused is None:
                    spelling.check_voice_lines(texts)
                    continue
                with self.assertRaises(BuildError) as caught:
                    spelling.check_voice_lines(texts)
                message = str(caught.exception)
                self.assertIn(f"s9_f0 ({code})", message)
                self.assertIn(f"'{refused}'", message)
                self.assertEqual(message.count("s9_f0"), 1)

    def test_every_line_of_the_stories_can_be_said(self):
        from content.texts import load_texts
        spelling.check_voice_lines(load_texts())


class SpokenForms(unittest.TestCase):
    def test_a_spoken_form_that_cannot_be_used_is_refused_by_id(self):
        cases = [  # (spoken, what the error says)
            ({"xx": "Nuko."}, "spoken form in unknown language 'xx'"),
            ({"en": "  "}, "empty spoken form in 'en'"),
            ({"en": "Good night."}, "the spoken form in 'en' is the shown text"),
            ("Nuko.", "'spoken' is an object"),
        ]
        for spoken, said in cases:
            with self.subTest(spoken=spoken), tempfile.TemporaryDirectory() as tmp:
                e = entry("en", "Good night.")
                e["spoken"] = spoken
                path = os.path.join(tmp, "texts.json")
                with open(path, "w", encoding="utf-8") as f:
                    json.dump({"s9_f0": e, **{sid: entry("en", "Hi.") for sid in texts.IFACE_ORDER}}, f)
                with mock.patch.object(texts, "TEXTS", path), self.assertRaises(BuildError) as caught:
                    texts.load_texts()
                self.assertIn(f"s9_f0: {said}", str(caught.exception))

    def test_the_voice_says_the_spoken_form(self):
        e = entry("en", "The waves whisper: shhh.", "The waves whisper: [[S:]].")
        self.assertEqual(voices.spoken_line(e, "en"), "The waves whisper: [[S:]].")
        self.assertEqual(voices.spoken_line(e, "es"), "Nuko.")

    def test_what_is_said_maps_onto_the_shown_words(self):
        cases = [  # (language, shown, spoken, spoken stretch, the shown words it lights)
            ("en", "The waves whisper: shhh.", "The waves whisper: [[S:]].", "[[S:]]", "shhh"),
            ("en", "The waves whisper: shhh.", "The waves whisper: [[S:]].", "waves", "waves"),
            ("ru", "Здесь облака — мягкие сады.", "Здесь [[Vblak'a]] — мягкие сады.", "Vblak'a", "облака"),
            ("ru", "Здесь облака — мягкие сады.", "Здесь [[Vblak'a]] — мягкие сады.", "сады", "сады"),
            ("zh", "岛上铺满了青苔。", "岛上pu1满了青苔。", "pu1", "铺"),
            ("zh", "岛上铺满了青苔。", "岛上pu1满了青苔。", "满", "满"),
            ("ko", "반딧불이가 배에 앉아요.", "반디뿌리가 배에 앉아요.", "반디뿌리가", "반딧불이가"),
            ("en", "Nuko sleeps.", None, "sleeps", "sleeps"),
        ]
        for code, shown, spoken, stretch, lit in cases:
            with self.subTest(code=code, spoken=spoken, stretch=stretch):
                speech, spans = timings.speech_text_mapped(code, shown, spoken)
                self.assertEqual(speech, voices.speech_text(code, spoken or shown))
                at = speech.index(stretch)
                chosen = spans[at:at + len(stretch)]
                first, last = min(a for a, _ in chosen), max(b for _, b in chosen)
                self.assertEqual(shown.encode("utf-8")[first:last].decode("utf-8"), lit)


if __name__ == "__main__":
    unittest.main()
