"""Speaks the speech stage's lines with Piper voices taken from the model hub by name at a
pinned revision. Called by twcontent (Speech.cpp) with a job file:

    {"voices": {"NAME": {"repository": R, "revision": SHA, "file": PATH}},
     "lines": [{"voice": NAME, "text": T, "length": S, "wav": W, "segs": G}]}

Each line is written as a 16-bit mono WAV at 44.1 kHz and a phone file in the form
Festival's segment files have ("END 100 PHONE" per phone), so the tool treats both
engines' recordings alike. Exits 3 when a voice cannot be had (the tool then falls back to
Festival); a name the hub does not serve is not retried.
"""

import json
import sys
import wave

import numpy as np
import onnx
import onnxruntime
from huggingface_hub import hf_hub_download
from piper import PiperVoice, SynthesisConfig
from piper.config import PiperConfig
from piper.patch_voice_with_alignment import add_alignment_output
from scipy.signal import resample_poly

RATE = 44100
VOWELS = set("aeiouyɑɐɒæɛɜəɪɔʊʌʏøœɘɵɤɯɨʉɚɝ")
# Consonants the tool treats by name (final fricatives, held sounds), in its phone set.
NAMES = {"ʃ": "sh", "θ": "th", "ʒ": "zh", "ð": "dh", "ç": "sh", "x": "hh", "χ": "hh",
         "ʁ": "r", "ɹ": "r", "ŋ": "ng", "ɡ": "g", "j": "y"}
# Marks that carry no sound of their own: their time goes to the phone they belong to.
STRESS = set("ˈˌ")
LENGTH = set("ːˑ")
PAUSES = set("^$.,!? ")


def phone_name(p):
    if p in PAUSES:
        return "pau"
    if p in VOWELS or p in "̃":
        return "ax"
    return NAMES.get(p, p)


def segments(alignments, rate_in):
    """(phone, end seconds) per phone, with stress and length marks folded in."""
    out = []
    at = 0
    pending = 0
    for a in alignments:
        n = int(a.num_samples)
        if a.phoneme in STRESS:
            pending += n
            continue
        if a.phoneme in LENGTH and out:
            at += n
            out[-1] = (out[-1][0], at)
            continue
        at += n + pending
        pending = 0
        name = phone_name(a.phoneme)
        # A nasal vowel's tilde and the vowels of a diphthong are one vowel.
        if out and name == "ax" and out[-1][0] == "ax":
            out[-1] = ("ax", at)
        else:
            out.append((name, at))
    return [(p, end / rate_in) for p, end in out]


class SeededVoice:
    """A voice whose noise is seeded in its model: it draws noise for every line, and a
    fresh session per line starts the draw anew, so each line comes out the same on every
    run whatever the lines around it."""

    def __init__(self, model_path, config_path):
        model = onnx.load(model_path)
        add_alignment_output(model)  # the phone times
        for node in model.graph.node:
            if node.op_type.startswith("Random"):
                node.attribute.append(onnx.helper.make_attribute("seed", 1.0))
        self.model = model.SerializeToString()
        self.config = PiperConfig.from_dict(json.load(open(config_path, encoding="utf-8")))

    def fresh(self):
        options = onnxruntime.SessionOptions()
        options.intra_op_num_threads = 1  # the same sums in the same order
        session = onnxruntime.InferenceSession(self.model, sess_options=options,
                                               providers=["CPUExecutionProvider"])
        return PiperVoice(config=self.config, session=session)


def main():
    job = json.load(open(sys.argv[1], encoding="utf-8"))
    voices = {}
    for name, v in job["voices"].items():
        try:
            model = hf_hub_download(v["repository"], v["file"] + ".onnx", revision=v["revision"])
            config = hf_hub_download(v["repository"], v["file"] + ".onnx.json",
                                     revision=v["revision"])
        except Exception as e:  # the hub's errors differ by version: any means none here
            print(f"voice {name} ({v['repository']} {v['file']}) cannot be had: {e}",
                  file=sys.stderr)
            sys.exit(3)
        voices[name] = SeededVoice(model, config)
    for line in job["lines"]:
        voice = voices[line["voice"]].fresh()
        rate_in = voice.config.sample_rate
        # "CARRIER >> WORDS": the words are said at the end of the carrier and cut out of
        # it (a voice may stretch a lone short word without end).
        text, carrier = line["text"], 0
        if ">>" in text:
            before, after = text.split(">>", 1)
            carrier = sum(len(p) for p in voice.phonemize(before.strip())) + 1
            text = before.strip() + " " + after.strip()
        syn = SynthesisConfig(length_scale=line["length"], normalize_audio=False)
        audio, segs = [], []
        offset = 0.0
        for chunk in voice.synthesize(text, syn, include_alignments=True):
            if not chunk.phoneme_alignments:
                print(f"{line['voice']}: no phone times for '{text}'", file=sys.stderr)
                sys.exit(1)
            kept = chunk.audio_float_array
            alignments = chunk.phoneme_alignments
            if carrier:
                # The carrier's phones follow the start mark; its word gap is the last.
                cut = sum(int(a.num_samples) for a in alignments[:carrier + 1])
                kept, alignments = kept[cut:], alignments[carrier + 1:]
                carrier = 0
            audio.append(kept)
            segs += [(p, offset + end) for p, end in segments(alignments, rate_in)]
            offset += len(kept) / rate_in
        samples = resample_poly(np.concatenate(audio), RATE, rate_in)
        with wave.open(line["wav"], "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes((np.clip(samples, -1, 1) * 32767).astype("<i2").tobytes())
        with open(line["segs"], "w", encoding="utf-8") as f:
            f.write("#\n")
            for p, end in segs:
                f.write(f"{end:.5f} 100 {p}\n")


if __name__ == "__main__":
    main()
