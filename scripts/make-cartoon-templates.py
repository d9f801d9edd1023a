#!/usr/bin/env python3
"""Writes the 26 cartoon templates "Prefabs/Cartoons/ANTELOPE" .. "ZEBRA".

Each is one scene object with the animal's figure (Animals/Figures/NAME, animation
"cartoon", played once). It comes frozen (time scale 0) and invisible (alpha 0): the game
page shows and starts it once the still picture has faded in, and its completion ends the
preview. Placed at the origin at scale 1, it covers the still picture exactly (both are
800 x 600 pixels at 100 pixels per unit, centred). Deterministic: run it again after the
content changes, the files come out byte for byte the same.
"""
import json
import os

NAMES = ["ANTELOPE", "BEAVER", "CAT", "DUCK", "EAGLE", "FLAMINGO", "GOAT", "HAMSTER",
         "IGUANA", "JAGUAR", "KANGAROO", "LLAMA", "MONKEY", "NEWT", "OSTRICH", "PARROT",
         "QUAIL", "RACCOON", "SEAL", "TIGER", "URCHIN", "VIPER SNAKE", "WOODPECKER",
         "X RAY FISH", "YAK", "ZEBRA"]

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")


def template(name):
    return {
        "format": "tracewild-template",
        "version": 1,
        "objects": [{
            "id": 1,
            "name": name,
            "components": [{
                "id": 2,
                "type": "SkeletonAnimation",
                "fields": {
                    "skeletonData": "Animals/Figures/" + name,
                    "startingAnimation": "cartoon",
                    "startingLoop": False,
                    "timeScale": 0,
                    "color": [1, 1, 1, 0],
                    # over the still picture (-1), under the word (20)
                    "sortingOrder": 1,
                },
            }],
        }],
    }


def main():
    out = os.path.join(ROOT, "Prefabs", "Cartoons")
    os.makedirs(out, exist_ok=True)
    for name in NAMES:
        figure = os.path.join(ROOT, "Animals", "Figures", name + ".skeleton.json")
        if not os.path.exists(figure):
            raise SystemExit("missing figure " + figure)
        with open(os.path.join(out, name + ".template.json"), "w") as f:
            json.dump(template(name), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
