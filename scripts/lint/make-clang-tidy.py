#!/usr/bin/env python3
"""Writes .clang-tidy from scripts/lint/clang-tidy-base.yaml and the names of
the program's design in scripts/lint/design-names.txt, which each naming rule
lets keep their spelling. With --check it only says whether .clang-tidy is
what it would write (exit code 1 when not)."""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent

# Which naming rules each section of design-names.txt speaks for.
RULES = {
    "types and functions": [
        "Class", "GlobalFunction", "EnumConstant"],
    "types and functions: free functions only": ["GlobalFunction"],
    "variables and members": [
        "PrivateMember", "ProtectedMember", "PublicMember", "Parameter", "LocalVariable",
        "GlobalConstant", "StaticConstant", "ClassConstant"],
}


def read_names(path):
    sections, current = {}, None
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("[") and line.endswith("]"):
            current = line[1:-1]
            if current not in RULES:
                sys.exit(f"{path}:{number}: unknown section [{current}]")
            sections.setdefault(current, [])
        elif current is None:
            sys.exit(f"{path}:{number}: a name before the first section")
        elif not line.replace("_", "").isalnum():
            sys.exit(f"{path}:{number}: not a name: {line}")
        else:
            sections[current].append(line)
    return sections


def render():
    sections = read_names(HERE / "design-names.txt")
    per_rule = {}
    for section, names in sections.items():
        for rule in RULES[section]:
            per_rule.setdefault(rule, []).extend(names)
    text = ("# Made by scripts/lint/make-clang-tidy.py: edit scripts/lint/clang-tidy-base.yaml\n"
            "# and scripts/lint/design-names.txt, then run it.\n#\n")
    text += (HERE / "clang-tidy-base.yaml").read_text(encoding="utf-8")
    for rule, names in per_rule.items():
        unique = sorted(set(names), key=lambda n: (n.lower(), n))
        text += f"  - key: readability-identifier-naming.{rule}IgnoredRegexp\n"
        text += "    value: '^(" + "|".join(unique) + ")$'\n"
    return text


def main():
    target = ROOT / ".clang-tidy"
    text = render()
    if "--check" in sys.argv[1:]:
        if not target.exists() or target.read_text(encoding="utf-8") != text:
            print(".clang-tidy is not what scripts/lint/make-clang-tidy.py makes: run it", file=sys.stderr)
            return 1
        return 0
    target.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
