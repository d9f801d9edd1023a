"""Listens to every shipped voice-over with a speech recogniser and counts the clips it
understands. Run through tools/content/check-speech, which makes its environment.

A clip counts as recognised when, of the 26 candidates of its set (the letter names or
the animal names, in the clip's language), the recogniser finds its own the likeliest:
every candidate is scored as a forced transcription of the clip (the sum of its token
log-probabilities), with a few spellings each (the letter alone, and as a word: "Bee",
"Zett"), the best spelling counting. The free transcription is printed beside each miss.
"""

import argparse
import io
import math
import os
import subprocess
import sys
import tarfile
import tempfile

import numpy as np
import soundfile
import torch
from huggingface_hub import HfApi
from transformers import WhisperForConditionalGeneration, WhisperProcessor

LETTERS = [chr(c) for c in range(ord("A"), ord("Z") + 1)]

# Spellings a recogniser may write for each letter name, per language (the letter
# itself is always one).
LETTER_WORDS = {
    "English": {
        "A": ["Ay"], "B": ["Bee", "Be"], "C": ["See", "Sea"], "D": ["Dee"], "E": [],
        "F": ["Eff"], "G": ["Gee"], "H": ["Aitch"], "I": ["Eye"], "J": ["Jay"],
        "K": ["Kay"], "L": ["El"], "M": ["Em"], "N": ["En"], "O": ["Oh"], "P": ["Pee"],
        "Q": ["Queue", "Cue"], "R": ["Are"], "S": ["Ess"], "T": ["Tee", "Tea"],
        "U": ["You"], "V": ["Vee"], "W": ["Double you"], "X": ["Ex"], "Y": ["Why"],
        "Z": ["Zed", "Zee"],
    },
    "German": {
        "A": [], "B": ["Be"], "C": ["Ce", "Zeh"], "D": ["De"], "E": [], "F": ["Eff"],
        "G": ["Ge"], "H": ["Ha"], "I": [], "J": ["Jot"], "K": ["Ka"], "L": ["El"],
        "M": ["Em"], "N": ["En"], "O": [], "P": ["Pe"], "Q": ["Ku"], "R": ["Er"],
        "S": ["Es"], "T": ["Te"], "U": [], "V": ["Vau", "Fau"], "W": ["We"], "X": ["Ix"],
        "Y": ["Ypsilon"], "Z": ["Zett"],
    },
    "French": {
        "A": [], "B": ["Bé"], "C": ["Cé"], "D": ["Dé"], "E": ["Eu"], "F": ["Effe"],
        "G": ["Gé"], "H": ["Hache"], "I": [], "J": ["Ji"], "K": ["Ka"], "L": ["Elle"],
        "M": ["Emme"], "N": ["Enne"], "O": ["Oh"], "P": ["Pé"], "Q": ["Qu"], "R": ["Erre"],
        "S": ["Esse"], "T": ["Té"], "U": [], "V": ["Vé"], "W": ["Double vé"],
        "X": ["Ixe"], "Y": ["I grec"], "Z": ["Zède"],
    },
    "Spanish": {
        "A": [], "B": ["Be"], "C": ["Ce"], "D": ["De"], "E": [], "F": ["Efe"],
        "G": ["Ge"], "H": ["Hache"], "I": [], "J": ["Jota"], "K": ["Ka"], "L": ["Ele"],
        "M": ["Eme"], "N": ["Ene"], "O": [], "P": ["Pe"], "Q": ["Cu"], "R": ["Erre"],
        "S": ["Ese"], "T": ["Te"], "U": [], "V": ["Uve"], "W": ["Uve doble"],
        "X": ["Equis"], "Y": ["Ye", "I griega"], "Z": ["Zeta"],
    },
}
LANGUAGE_CODES = {"English": "en", "German": "de", "French": "fr", "Spanish": "es"}

ANIMALS = ["antelope", "beaver", "cat", "duck", "eagle", "flamingo", "goat", "hamster",
           "iguana", "jaguar", "kangaroo", "llama", "monkey", "newt", "ostrich", "parrot",
           "quail", "raccoon", "seal", "tiger", "urchin", "viper snake", "woodpecker",
           "x-ray fish", "yak", "zebra"]


def resample_to_16k(samples, rate):
    """Band-limited (windowed sinc low-pass under 8 kHz) then interpolated to 16 kHz."""
    if rate == 16000:
        return samples.astype(np.float32)
    cutoff = 7600 / rate
    taps = np.arange(-64, 65)
    kernel = 2 * cutoff * np.sinc(2 * cutoff * taps) * np.hamming(len(taps))
    filtered = np.convolve(samples, kernel / kernel.sum(), mode="same")
    times = np.arange(0, len(samples) / rate, 1 / 16000)
    return np.interp(times, np.arange(len(samples)) / rate, filtered).astype(np.float32)


def read_clip(path):
    samples, rate = soundfile.read(path, dtype="float32", always_2d=True)
    return resample_to_16k(samples.mean(axis=1), rate)


class Recogniser:
    def __init__(self, model):
        info = HfApi().model_info(model)
        self.name = f"{model}@{info.sha[:12]}"
        self.processor = WhisperProcessor.from_pretrained(model, revision=info.sha)
        self.model = WhisperForConditionalGeneration.from_pretrained(model, revision=info.sha)
        self.model.eval()
        self.tokenizer = self.processor.tokenizer

    def prefix(self, language):
        t = self.tokenizer
        return [t.convert_tokens_to_ids(x) for x in
                ["<|startoftranscript|>", f"<|{LANGUAGE_CODES[language]}|>", "<|transcribe|>",
                 "<|notimestamps|>"]]

    @torch.no_grad()
    def encode(self, audio):
        features = self.processor.feature_extractor(
            audio, sampling_rate=16000, return_tensors="pt").input_features
        return self.model.model.encoder(features).last_hidden_state

    @torch.no_grad()
    def score(self, encoded, language, texts):
        """Log-probability of each text as the clip's whole transcription."""
        prefix = self.prefix(language)
        eot = self.tokenizer.eos_token_id
        # The prefix once: its cache holds the keys and values of the clip's 30 s window,
        # which every candidate shares (a view, not a copy) instead of computing them again.
        first = self.model(encoder_outputs=(encoded,), decoder_input_ids=torch.tensor([prefix]),
                           use_cache=True)
        first_logp = torch.log_softmax(first.logits[0, -1], dim=-1)
        rows = [self.tokenizer.encode(" " + t, add_special_tokens=False) + [eot] for t in texts]
        n = len(rows)
        cache = first.past_key_values
        for layer in cache.self_attention_cache.layers:
            layer.keys = layer.keys.repeat(n, 1, 1, 1)
            layer.values = layer.values.repeat(n, 1, 1, 1)
        for layer in cache.cross_attention_cache.layers:
            layer.keys = layer.keys.expand(n, -1, -1, -1)
            layer.values = layer.values.expand(n, -1, -1, -1)
        width = max(len(r) for r in rows)
        ids = torch.full((n, width), eot, dtype=torch.long)
        for i, r in enumerate(rows):
            ids[i, :len(r)] = torch.tensor(r)
        logits = self.model(encoder_outputs=(encoded.expand(n, -1, -1),),
                            decoder_input_ids=ids[:, :-1], past_key_values=cache,
                            use_cache=True).logits
        logp = torch.log_softmax(logits, dim=-1)
        return [first_logp[r[0]].item() + sum(logp[i, k - 1, r[k]].item() for k in range(1, len(r)))
                for i, r in enumerate(rows)]

    @torch.no_grad()
    def transcribe(self, encoded, language):
        ids = torch.tensor([self.prefix(language)])
        for _ in range(20):
            logits = self.model(encoder_outputs=(encoded,), decoder_input_ids=ids).logits
            nxt = int(logits[0, -1].argmax())
            if nxt == self.tokenizer.eos_token_id:
                break
            ids = torch.cat([ids, torch.tensor([[nxt]])], dim=1)
        return self.tokenizer.decode(ids[0, 4:], skip_special_tokens=True).strip()


def letter_candidates(language):
    words = LETTER_WORDS[language]
    return {c: [c, c + "."] + [w + "." for w in words[c]] for c in LETTERS}


def animal_candidates():
    return {c: [a, a.capitalize() + "."] + (["X-ray fish.", "X ray fish."] if c == "X" else [])
        for c, a in zip(LETTERS, ANIMALS)}


def check_set(rec, folder, language, keys, candidates, verbose):
    """(recognised, present, misses) for the clips `keys` of `folder`."""
    flat, owner = [], []
    for c, forms in candidates.items():
        for f in forms:
            flat.append(f)
            owner.append(c)
    hits, present, misses = 0, 0, []
    for key in keys:
        path = os.path.join(folder, key + ".ogg")
        if not os.path.exists(path):
            continue
        present += 1
        encoded = rec.encode(read_clip(path))
        scores = rec.score(encoded, language, flat)
        best = owner[int(np.argmax(scores))]
        want = key[0]
        if best == want:
            hits += 1
        else:
            misses.append(f"{key} as {best} (heard '{rec.transcribe(encoded, language)}')")
        if verbose:
            print(f"    {key}: {best}", file=sys.stderr)
    return hits, present, misses


def sets_of(resources):
    """(label, folder, language, keys, candidates) of every set under resources."""
    sounds = os.path.join(resources, "Sounds")
    out = []
    for language in ["English", "German", "French", "Spanish"]:
        sub = "" if language == "English" else language
        if sub and not os.path.isdir(os.path.join(sounds, "VoiceOvers.LetterNames", sub)):
            continue  # not shipped: the game says the English names
        out.append((f"letter names, {language}",
                    os.path.join(sounds, "VoiceOvers.LetterNames", sub), language, LETTERS,
                    letter_candidates(language)))
    out.append(("animal names, English", os.path.join(sounds, "VoiceOvers.AnimalNames"),
                "English", LETTERS, animal_candidates()))
    # The US and British forms of Z ("zee", "zed") and of the zebra.
    for name, folder, candidates in [("letter Z, US/British", "VoiceOvers.LetterNames",
                                      letter_candidates("English")),
                                     ("zebra, US/British", "VoiceOvers.AnimalNames",
                                      animal_candidates())]:
        out.append((name, os.path.join(sounds, folder), "English", ["Z_us", "Z_british"],
                    candidates))
    return out


def resources_at(revision, into):
    """The shipped voice-overs of a git revision, unpacked under `into`."""
    archive = subprocess.run(
        ["git", "archive", revision, "assets/Resources/Sounds"], check=True,
        capture_output=True).stdout
    with tarfile.open(fileobj=io.BytesIO(archive)) as tar:
        tar.extractall(into, filter="data")
    return os.path.join(into, "assets", "Resources")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--model", default="openai/whisper-small")
    parser.add_argument("--resources", default="assets/Resources")
    parser.add_argument("--beside", metavar="REVISION",
                        help="also check the clips of this git revision, printed beside")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    torch.set_num_threads(min(6, os.cpu_count() or 1))
    rec = Recogniser(args.model)
    columns = [("now", args.resources)]
    tmp = None
    if args.beside:
        tmp = tempfile.TemporaryDirectory()
        columns.append((args.beside, resources_at(args.beside, tmp.name)))
    results = {}
    for label, root in columns:
        for name, folder, language, keys, candidates in sets_of(root):
            results[(label, name)] = check_set(rec, folder, language, keys, candidates,
                                               args.verbose)
    print(f"speech check with {rec.name} (recognised / clips)")
    for name, *_ in sets_of(args.resources):
        cells = []
        for label, _ in columns:
            hits, present, _ = results[(label, name)]
            cells.append(f"{label}: {hits}/{present}" if present else f"{label}: none")
        print(f"  {name:24} " + "   ".join(cells))
    for label, _ in columns:
        for name, *_ in sets_of(args.resources):
            misses = results[(label, name)][2]
            if misses:
                print(f"  missed ({label}, {name}): " + "; ".join(misses))
    return 0


if __name__ == "__main__":
    sys.exit(main())
