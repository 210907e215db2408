#!/usr/bin/env python3
"""Writes the demo's story scenes (content/scenes/story2/3/4.json).

The scenes are plain scene files (docs/scene-format.md, docs/authoring.md);
this script only saves typing the same frame layout thirty times. Edit the
tables below and run it again; the output is committed.

Usage: tools/story-scenes.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")

with open(os.path.join(CONTENT, "resources", "languages.json"), encoding="utf-8") as f:
    ORIGINAL = {t["stringId"]: t["translation"] for t in json.load(f)["OriginalText"]["translations"]}

STORY = "Story"
STRIP = "Story/StoryRoot/Strip"
NUKO = "Story/Nuko"
SUBTITLE = "Story/Text/Subtitle"
PROMPTS = "Story/StoryRoot/Prompts"
INTERFACE = "Story/Interface"

# The story's view, in its own units: what the canvas fits into the window
# (whole, as large as the window allows: 16:9, so a landscape tablet or
# desktop is filled on both sides but a sliver). The Night and Day
# backgrounds cover the rest of the window, whatever its shape.
VIEW = [1140, 640]
# A frame's picture at full size (the pictures are 3:2), and where the current
# one stands in the view: left of centre, so that the next frame (half size,
# 520 units on along the strip: the way on) stands beside it, up to the
# view's right edge (10 units in, so it is wholly inside every window). Nuko dreams left of the picture; the subtitle runs
# below both, the view's whole width.
FRAME = [600, 400]
CURRENT = [-110, 100]
# The strip is seen through a mask: the current frame and the way on, never
# the frame before (which stands 520 units to the left) nor the one after next.
MASK = [-415, -105, 980, 410]  # x, y, width, height in the view
# The frame camera puts the current frame at (310, 50) from the strip's
# anchor; the anchor (fractions of the mask) brings it to CURRENT.
STRIP_ANCHOR = [round((CURRENT[0] - 310 - MASK[0]) / MASK[2], 4),
                round((CURRENT[1] - 50 - MASK[1]) / MASK[3], 4)]
# Choices stand to the right of their decision frame's picture, where the way
# on stands on other frames (a decision frame's next frames wait in closed
# branches): two columns, in the frame's own units.
CHOICE = 150
CHOICE_X = [395, 565]


def call(target, kind, method, arg=None):
    listener = {"target": target, "kind": kind, "method": method}
    if arg is not None:
        listener["arg"] = arg
    return listener


CAMERA_NEXT = call(STRIP, "MovieCameraAnimation", "GotoNext")


def watch(decision):
    """Every touch starts the 30 seconds of the inactivity reminder again, in
    the form of the frame that is current after it (a decision frame's own),
    if the voice is on."""
    return call(INTERFACE + ("/WatchDecision" if decision else "/Watch"), "IfVoiceOn", "Run")


STOP_WATCH = call(INTERFACE, "InterfaceSounds", "StopInteractivityWatch")


def subtitle(text_id):
    return {"kind": "TrString", "TextToWrite": SUBTITLE,
            "strings": [{"OriginalText": ORIGINAL[text_id], "stringId": text_id}]}


def narration(bank, text_id):
    return {"kind": "UITrSound", "soundData": bank, "soundId": [text_id]}


def frame(path, text_id, index, bank, decision=False, video=None, press=None,
          last=False, after="Next", children=(), then_decision=False):
    """One frame node at `path` (its parent's path plus its name).

    The frame's body is its button, and so is the `Replay` veil with the play
    picture in its middle: both call `FramePressed`. While the frame waits
    (not current) that moves the story on, wherever the frame is pressed;
    once it is current it replays a video, or calls `press` (its
    `CurrentPressed`) on the frames that end a story or a branch.
    Every press first starts the inactivity reminder again in the frame's
    form; `press` then has the last word: a press that ends the story stops
    the reminders, one that ends a branch starts them in the form of the
    frame it leads to (`then_decision`: a decision frame).
    """
    name = path.rsplit("/", 1)[1]
    body_press = [watch(decision), call(path, "FrameDefinition", "FramePressed")]
    if press is END:
        press = press + [STOP_WATCH]
    elif press is not None:
        press = press + [watch(then_decision)]
    end_prompt = PROMPTS + "/End"
    definition = {
        "kind": "FrameDefinition",
        "frameIndex": index,
        "IsDecisionFrame": decision,
        "Interaction": path,
        "GotoNext": [CAMERA_NEXT],
        **({"CurrentPressed": press} if press else {}),
        "Replay": path + "/Replay",
        "ReplaySprite": "pictures/replay",
        "PlaySprite": "pictures/play",
        # The last frames repeat the end prompt instead of "go on". They are
        # never decision frames, so their decision slot names the prompt the
        # frame before them repeated ("go on" or "choose"): the frame stops
        # all three prompts when it has grown, which silences that one too.
        "NormalFrame": end_prompt if last else PROMPTS + "/Next",
        "DecisionFrame": PROMPTS + "/" + after if last else PROMPTS + "/Choose",
        "EndFrame": end_prompt,
    }
    components = [
        {"kind": "UiRect", "sizeDelta": FRAME},
        {"kind": "ImageView", "sprite": "pictures/" + text_id},
        {"kind": "ButtonControl", "onClick": body_press},
        subtitle(text_id),
        narration(bank, text_id),
    ]
    kids = []
    if video:
        components.append({"kind": "VideoPlayback", "Clip": video})
        definition["VideoImage"] = path + "/Video"
        # The clip is 4:3 (320x240): shown at the frame's height, not
        # stretched to the frame's 3:2.
        kids.append({"name": "Video", "active": False, "components": [
            {"kind": "UiRect", "sizeDelta": [round(FRAME[1] * 4 / 3), FRAME[1]]},
            {"kind": "ImageView", "sprite": "pictures/" + text_id}]})
    components.append(definition)
    kids.extend(children)
    # The play (waiting frames) or replay picture, over the middle of the
    # picture; the rest of the frame is its body, which takes a press too.
    kids.append({"name": "Replay", "components": [
        {"kind": "UiRect", "sizeDelta": [200, 200]},
        {"kind": "ImageView", "sprite": "pictures/play"},
        {"kind": "ButtonControl", "onClick": body_press}]})
    return {"name": name, "components": components, "children": kids}


def choice_places(count):
    """Where `count` choices stand beside their frame's picture: two side by
    side, three as two above and one below between them."""
    if count == 2:
        return [[CHOICE_X[0], 0], [CHOICE_X[1], 0]]
    row = CHOICE / 2 + 20
    return [[CHOICE_X[0], row], [CHOICE_X[1], row], [sum(CHOICE_X) / 2, -row]]


def choice(path, text_id, bank, place, clicked, pre_audio=(), then_decision=False):
    """A choice picture on a decision frame: a touch reads it out, then
    `clicked` opens its branch and moves the camera on (to a decision frame
    if `then_decision`)."""
    name = path.rsplit("/", 1)[1]
    return {"name": name, "components": [
        {"kind": "UiRect", "anchoredPosition": place, "sizeDelta": [CHOICE, CHOICE]},
        {"kind": "ImageView", "sprite": "pictures/" + text_id},
        {"kind": "GroupAlpha", "alpha": 0},
        {"kind": "Collider"},
        {"kind": "ClickedQuad", "clicked": [call(path, "SelectionClickedQuad", "MouseDown")]},
        narration(bank, text_id),
        subtitle(text_id),
        # The reminder to choose stops once a choice is taken; `clicked`
        # starts it again, in the form of the frame the choice leads to.
        {"kind": "SelectionClickedQuad", "pre_audio": list(pre_audio) + [STOP_WATCH],
         "clicked": list(clicked) + [CAMERA_NEXT, watch(then_decision)]}]}


def branch(name, frames, active=False):
    return {"name": name, "active": active, "components": [{"kind": "UiRect"}],
            "children": frames}


def prompt(name, text_id, delay, repeat):
    # Waits past the longest narration (about 13 s) before the first reminder.
    return {"name": name, "components": [
        {"kind": "UITrSound", "soundData": "data/ui_voices", "soundId": [text_id],
         "Delay": delay, "Repeat": repeat}]}


def image(name, sprite, rect, extra=()):
    return {"name": name, "components": [
        {"kind": "UiRect", "anchoredPosition": rect[:2], "sizeDelta": rect[2:]},
        {"kind": "ImageView", "sprite": sprite}] + list(extra)}


def background(name, sprite, alpha, extra=()):
    """A picture over the whole window (the canvas's rectangle), cut to its
    shape rather than stretched."""
    return {"name": name, "components": [
        {"kind": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"kind": "ImageView", "sprite": sprite, "aspect": "Cover"},
        {"kind": "GroupAlpha", "alpha": alpha},
        {"kind": "UIAlphaTween", "From": alpha, "To": 1 - alpha, "Duration": 2}] + list(extra)}


def label(name, text_id, pos, size=(300, 40), font=40):
    return {"name": name, "components": [
        {"kind": "UiRect", "anchoredPosition": pos, "sizeDelta": list(size)},
        {"kind": "TextLabel", "fontSize": font},
        {"kind": "TrText", "stringId": text_id}]}


def interface_prompts():
    """The interface voice prompts of the node template, on a node of the
    scene, so that their timed reminders end with the story."""
    with open(os.path.join(CONTENT, "resources", "AudioSystem.json"), encoding="utf-8") as f:
        components = json.load(f)["template"]["components"]
    for c in components:
        if c["kind"] == "InterfaceSounds":
            c["audioSrc"] = INTERFACE
    return components


def scene(name, strip_components, strip_children):
    title = {"kind": "TrImage", "defaultImage": "pictures/title_en",
             "Images": [{"languageId": code, "image": "pictures/title_" + code}
                        for code in ["es", "en", "pt", "zh", "ja", "ko", "fr", "it", "de", "ru", "tk"]]}
    popup_call = lambda method: [call(NUKO, "NukoInGameControl", method)]
    return {"scene": name, "nodes": [{
        "name": STORY,
        "components": [{"kind": "UiRect"},
                       {"kind": "UiCanvas", "referenceSize": VIEW, "match": "Fit"}],
        "children": [
            background("Night", "pictures/bg_night", 1),
            # The day comes with the app's title card, in the language in use.
            dict(background("Day", "pictures/bg_day", 0), children=[{"name": "Title", "components": [
                {"kind": "UiRect", "anchoredPosition": [0, 150], "sizeDelta": [512, 256]},
                {"kind": "ImageView", "sprite": "pictures/title_en"}, title]}]),
            {"name": "StoryRoot", "components": [
                {"kind": "UiRect", "anchoredPosition": [MASK[0] + MASK[2] / 2, MASK[1] + MASK[3] / 2],
                 "sizeDelta": MASK[2:]},
                {"kind": "UiMask"}], "children": [
                {"name": "Strip", "components": [
                    {"kind": "UiRect", "anchorMin": STRIP_ANCHOR, "anchorMax": STRIP_ANCHOR}]
                    + strip_components,
                 "children": strip_children},
                {"name": "Prompts", "children": [
                    prompt("Next", "prompt_next", 14, 20),
                    prompt("Choose", "prompt_choose", 14, 20),
                    prompt("End", "prompt_end", 14, 20)]}]},
            # Below the picture, beside Nuko: three lines at most in every
            # language, letters big enough on a phone held upright.
            {"name": "Text", "children": [{"name": "Subtitle", "components": [
                {"kind": "UiRect", "anchoredPosition": [0, -215], "sizeDelta": [1110, 170]},
                {"kind": "TextLabel", "fontSize": 40}]}]},
            # The wake-up question on its own panel, in the middle of the view.
            {"name": "Popup", "active": False, "components": [
                {"kind": "UiRect", "sizeDelta": [700, 480]},
                {"kind": "ImageView", "color": [0.12, 0.13, 0.32, 0.94]}], "children": [
                label("Question", "ui_wake_question", [0, 165], (640, 110), 44),
                image("Yes", "pictures/btn_wake_yes", [-160, -10, 190, 190], [
                    # Woken, he leaves the story: no reminder goes on.
                    {"kind": "ButtonControl", "onClick": popup_call("StoryInterrupt") + [
                        STOP_WATCH, call(INTERFACE, "AudioChannel", "Stop")]}]),
                image("No", "pictures/btn_wake_no", [160, -10, 190, 190], [
                    {"kind": "ButtonControl", "onClick": popup_call("KeepSleeping")}]),
                # Two lines at most in every language, the width of half the panel.
                label("YesLabel", "ui_wake_yes", [-170, -170], (340, 100), 36),
                label("NoLabel", "ui_wake_no", [170, -170], (340, 100), 36)]},
            {"name": "Nuko", "components": [
                {"kind": "UiRect", "anchoredPosition": [-490, 10], "sizeDelta": [150, 150]},
                {"kind": "ImageView", "sprite": "pictures/nuko_sleeping"},
                # He stays in his dreaming corner, in the view, when the
                # wake-up plays this backward. Once the tween has run the
                # story's first frame waits for a touch: the inactivity
                # reminders count from then.
                {"kind": "UIPositionTween", "AutoStart": True, "From": [-490, 10],
                 "To": [-490, 10], "Duration": 1.5, "OnCompleted": [watch(False)]},
                {"kind": "AnimationController", "Graph": "animations/nuko_story"},
                {"kind": "UISound", "soundData": "data/nuko_sounds", "soundIndex": [5, 6]},
                {"kind": "NukoInGameControl", "Text": "Story/Text", "Popup": "Story/Popup",
                 "StoryRoot": "Story/StoryRoot", "NukoTween": NUKO,
                 "NightBackground": "Story/Night", "DayBackground": "Story/Day"}]},
            # The narrator's reminders when the child has not touched anything
            # for a while; they never speak over the story's own voices.
            # With the voice off they are not started.
            {"name": "Interface", "components": interface_prompts(), "children": [
                {"name": name, "components": [{"kind": "IfVoiceOn", "onVoiceOn": [
                    call(INTERFACE, "InterfaceSounds", "StartInteractivityWatch", decision)]}]}
                for name, decision in [("Watch", False), ("WatchDecision", True)]]},
            # The lullaby of the main screen goes on, quietly, under the story.
            {"name": "Music", "components": [
                {"kind": "SceneMusic", "Music": "sounds/lullaby.wav", "Level": 0.4}]}]}]}


END = [call(NUKO, "NukoInGameControl", "StoryEnd")]


def story2():
    bank = "data/story2_voices"
    frames = []
    for n in range(7):
        path = f"{STRIP}/F{n}"
        last = n == 6
        frames.append(frame(path, f"s2_f{n}", n, bank,
                            video="video/s2_f0.mp4" if n == 0 else None,
                            press=END if last else None, last=last))
    return scene("Story2", [{"kind": "MovieCameraAnimation"}], frames)


def story3():
    bank = "data/story3_voices"
    teller = "StoryTelling"
    choices = []
    for i, letter in enumerate("abc"):
        choices.append(choice(f"{STRIP}/F1/Choice_{letter.upper()}", f"s3_choice_{letter}", bank,
                              choice_places(3)[i], [call(STRIP, teller, "Open" + letter.upper())],
                              then_decision=True))
    strip = [frame(f"{STRIP}/F0", "s3_f0", 0, bank),
             frame(f"{STRIP}/F1", "s3_f1", 1, bank, decision=True, children=choices)]
    seconds = []
    for letter in "abc":
        up = letter.upper()
        path = f"{STRIP}/Branch_{up}/F2"
        picks = [choice(f"{path}/Choice_{d}", f"s3_{letter}_choice_{d}", bank, choice_places(2)[d - 1],
                        [call(STRIP, teller, f"Open{up}{d}")]) for d in (1, 2)]
        strip.append(branch("Branch_" + up, [frame(path, f"s3_{letter}_f0", 2, bank, decision=True,
                                                   children=picks)]))
        for d in (1, 2):
            seconds.append(branch(f"Branch_{up}{d}", [
                frame(f"{STRIP}/Branch_{up}{d}/F3", f"s3_{letter}{d}_f0", 3, bank, press=END,
                      last=True, after="Choose")]))
    strip += seconds
    names = ["A", "B", "C", "A1", "A2", "B1", "B2", "C1", "C2"]
    teller_component = {"kind": teller, **{f"Branch_{b}": f"{STRIP}/Branch_{b}" for b in names}}
    return scene("Story3", [{"kind": "MovieCameraAnimation"}, teller_component], strip)


def story4():
    bank = "data/story4_voices"
    fiesta = "FiestaStory"
    decision = f"{STRIP}/F1"
    mark = f"{decision}/Mark"
    items = ["isle", "monster", "ship"]
    choices = []
    for i, item in enumerate(items):
        letter = "ABC"[i]
        choices.append(choice(
            f"{decision}/Option_{letter}", f"s4_choice_{item}", bank, choice_places(3)[i],
            # The mark leaves with the choice; a taken option is hidden.
            [call(mark, "GroupAlpha", "setAlpha", 0), call(STRIP, fiesta, "Open" + letter)],
            pre_audio=[call(mark, "GroupAlpha", "setAlpha", 1),
                       call(mark, "PiratesCircleMark", "GotoAndPlay", i)]))
    choices.append({"name": "Mark", "components": [
        {"kind": "UiRect", "anchoredPosition": choice_places(3)[0], "sizeDelta": [CHOICE + 30, CHOICE + 30]},
        {"kind": "ImageView", "sprite": "pictures/mark_circle"},
        {"kind": "GroupAlpha"},
        {"kind": "PiratesCircleMark", **{item: f"{decision}/Option_{'ABC'[i]}"
                                         for i, item in enumerate(items)}}]})
    strip = [frame(f"{STRIP}/F0", "s4_f0", 0, bank),
             frame(decision, "s4_f1", 1, bank, decision=True, children=choices)]
    back = [call(STRIP, fiesta, "OnBranchEnded")]
    for i, item in enumerate(items):
        name = "Branch_" + "ABC"[i]
        strip.append(branch(name, [
            frame(f"{STRIP}/{name}/F2", f"s4_{item}_f0", 2, bank),
            frame(f"{STRIP}/{name}/F3", f"s4_{item}_f1", 3, bank, press=back,
                  then_decision=True)]))
    strip.append(branch("Branch_Final", [
        frame(f"{STRIP}/Branch_Final/F4", "s4_final_f0", 4, bank),
        frame(f"{STRIP}/Branch_Final/F5", "s4_final_f1", 5, bank, press=END, last=True)]))
    controller = {"kind": fiesta, "Branch_A": f"{STRIP}/Branch_A", "Branch_B": f"{STRIP}/Branch_B",
                  "Branch_C": f"{STRIP}/Branch_C", "Branch_Final": f"{STRIP}/Branch_Final",
                  "ReturnFrameIndex": 1, "Option_A": f"{decision}/Option_A",
                  "Option_B": f"{decision}/Option_B", "Option_C": f"{decision}/Option_C"}
    return scene("Story4", [{"kind": "MovieCameraAnimation"}, controller], strip)


def main():
    for name, make in [("story2", story2), ("story3", story3), ("story4", story4)]:
        text = json.dumps(make(), indent=2, ensure_ascii=False) + "\n"
        with open(os.path.join(CONTENT, "scenes", name + ".json"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
