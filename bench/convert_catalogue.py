#!/usr/bin/env python3
"""Turns installed gettext catalogues (.mo) into benchmark catalogues, in
the layout that generate_catalogue.py writes for the synthetic ones.

    convert_catalogue.py OUT_DIR FILE.mo [FILE.mo ...]

Each FILE.mo is read back with msgunfmt. Its pairs are its messages without
a context, in the file's order; a plural message gives its singular English
text and the first form of its translation (what dgettext answers for that
text), and the header and untranslated messages are left out. The message
that the formatting benchmarks format is added to every catalogue, so that
they can run on these too. For each FILE.mo (NAME.mo: NAME is the
catalogue's name), OUT_DIR/real/NAME/ receives catalogue.txt,
catalogue.po, pairs.tsv, order.txt and misses.tsv as generate_catalogue.py
describes them, and OUT_DIR/locale/fr/LC_MESSAGES/quorvin-real-NAME.mo
the catalogue compiled again from those pairs; OUT_DIR/real/names.txt lists
the names, one a line, in the order given, and OUT_DIR/real/summary.txt says
what each holds.

The English texts are gettext's own (%s, %d: quorvin looks them up as they
are). The misses of a catalogue are English texts of the other catalogues
that it lacks, as many as it has pairs where the others have that many.
"""

import os
import subprocess
import sys

from generate_catalogue import FORMAT_ENGLISH, FORMAT_TRANSLATED, SEED, Random, tsv_field

MAX_LINE = 200    # bytes per line of the quorvin file, where a text allows
LONGEST_LINE = 250  # the reader takes lines of up to 254 bytes whole
NAMED_ESCAPES = {ord("\\"): b"\\\\", ord("\n"): b"\\n", ord("\t"): b"\\t", ord("\r"): b"\\r",
                 0x0B: b"\\v", 0x0C: b"\\f"}
C_ESCAPES = {"n": 0x0A, "t": 0x09, "r": 0x0D, "a": 0x07, "b": 0x08, "f": 0x0C, "v": 0x0B,
             "\\": 0x5C, '"': 0x22, "'": 0x27, "?": 0x3F}


def unquote(line):
    """The bytes of one quoted PO string, its C escapes undone."""
    s = line.strip()
    if len(s) < 2 or s[0] != '"' or s[-1] != '"':
        raise ValueError(f"not a PO string: {line!r}")
    s = s[1:-1]
    out, i = bytearray(), 0
    while i < len(s):
        c = s[i]
        if c != "\\":
            out += c.encode("utf-8")
            i += 1
            continue
        e = s[i + 1]
        if e in C_ESCAPES:
            out.append(C_ESCAPES[e])
            i += 2
        elif e in "01234567":
            j = i + 1
            while j < len(s) and j < i + 4 and s[j] in "01234567":
                j += 1
            out.append(int(s[i + 1:j], 8) & 0xFF)
            i = j
        elif e == "x":
            j = i + 2
            while j < len(s) and s[j] in "0123456789abcdefABCDEF":
                j += 1
            out.append(int(s[i + 2:j], 16) & 0xFF)
            i = j
        else:
            raise ValueError(f"unknown escape in {line!r}")
    return bytes(out)


def messages(mo_path):
    """The messages of a .mo, as dicts of keyword -> bytes (msgctxt, msgid,
    msgid_plural, msgstr, msgstr[0], ...)."""
    po = subprocess.run(["msgunfmt", "--no-wrap", mo_path], check=True, capture_output=True,
                        text=True, encoding="utf-8").stdout
    found, current, key = [], {}, None
    for line in po.splitlines():
        if not line.strip() or line.startswith("#"):
            if current:
                found.append(current)
            current, key = {}, None
            continue
        if line.startswith('"'):
            current[key] += unquote(line)
            continue
        key, _, rest = line.partition(" ")
        if key == "msgctxt" and current:  # a new message without a blank line before it
            found.append(current)
            current = {}
        current[key] = unquote(rest)
    if current:
        found.append(current)
    return found


def charset(header):
    for line in header.split(b"\n"):
        if line.lower().startswith(b"content-type:") and b"charset=" in line:
            return line.split(b"charset=", 1)[1].strip().decode("ascii").lower()
    return "utf-8"


def pairs_of(mo_path):
    """(English, translated) byte strings, in the file's order, and how many
    messages were left out (with a context, untranslated)."""
    pairs, with_context, untranslated = [], 0, 0
    for m in messages(mo_path):
        if m.get("msgid") == b"" and "msgctxt" not in m:
            if charset(m.get("msgstr", b"")) not in ("utf-8", "utf8"):
                sys.exit(f"convert_catalogue: {mo_path} is not in UTF-8")
            continue
        if "msgctxt" in m:
            with_context += 1
            continue
        translated = m["msgstr[0]"] if "msgid_plural" in m else m.get("msgstr", b"")
        if not translated:
            untranslated += 1
            continue
        pairs.append((m["msgid"], translated))
    return pairs, with_context, untranslated


def escaped(text, quote=False):
    """`text` (bytes) with C escapes for backslashes and control bytes, and
    for double quotes when `quote` is set."""
    out = bytearray()
    for b in text:
        if quote and b == 0x22:
            out += b'\\"'
        elif b in NAMED_ESCAPES:
            out += NAMED_ESCAPES[b]
        elif b < 0x20 or b == 0x7F:
            out += b"\\%03o" % b
        else:
            out.append(b)
    return bytes(out)


def quorvin_lines(text):
    """The lines of a quorvin block whose text is `text` (bytes): escapes for
    backslashes and control bytes, a leading colon escaped so that no line
    reads as a header, and long texts cut at spaces (the reader joins lines
    with one space). None when the text cannot be written in lines the reader
    takes whole."""
    words = escaped(text).split(b" ")
    lines = [words[0]]
    for word in words[1:]:
        if word and lines[-1].strip(b" ") and len(lines[-1]) + 1 + len(word) > MAX_LINE:
            lines.append(word)
        else:
            lines[-1] += b" " + word
    out = []
    for line in lines:
        if line.startswith(b":"):
            line = b"\\072" + line[1:]
        if not line.strip(b" "):  # a blank line would end the block
            line = b"\\040" + line[1:]
        if len(line) > LONGEST_LINE:
            return None
        out.append(line)
    return out


def po_string(text):
    return b'"' + escaped(text, quote=True) + b'"'



def tsv(fields):
    return "\t".join(tsv_field(f.decode("utf-8", "surrogateescape")) for f in fields) + "\n"


def write_catalogue(out_dir, name, pairs, misses, seed):
    directory = os.path.join(out_dir, "real", name)
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "catalogue.txt"), "wb") as f:
        f.write(f"Benchmark catalogue from {name}.mo, converted by convert_catalogue.py.\n\n".encode())
        for english, translated in pairs:
            f.write(b":ENGLISH:\n" + b"\n".join(quorvin_lines(english)) + b"\n\n:TRANSLATED:\n" +
                    b"\n".join(quorvin_lines(translated)) + b"\n\n")
    with open(os.path.join(directory, "catalogue.po"), "wb") as f:
        f.write(b'msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n"Language: fr\\n"\n\n')
        for english, translated in pairs:
            f.write(b"msgid " + po_string(english) + b"\nmsgstr " + po_string(translated) + b"\n\n")
    with open(os.path.join(directory, "pairs.tsv"), "w", encoding="utf-8", errors="surrogateescape",
              newline="\n") as f:
        f.writelines(tsv([e, t, e, t]) for e, t in pairs)
    r = Random(seed)
    order = list(range(len(pairs)))
    r.shuffle(order)
    with open(os.path.join(directory, "order.txt"), "w", newline="\n") as f:
        f.write("".join(f"{i}\n" for i in order))
    with open(os.path.join(directory, "misses.tsv"), "w", encoding="utf-8", errors="surrogateescape",
              newline="\n") as f:
        f.writelines(tsv([e, e]) for e in misses)

    messages_dir = os.path.join(out_dir, "locale", "fr", "LC_MESSAGES")
    os.makedirs(messages_dir, exist_ok=True)
    subprocess.run(["msgfmt", "-o", os.path.join(messages_dir, f"quorvin-real-{name}.mo"),
                    os.path.join(directory, "catalogue.po")], check=True)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    out_dir, paths = argv[1], argv[2:]
    names = [os.path.basename(p).removesuffix(".mo") for p in paths]
    format_pair = (FORMAT_ENGLISH.encode(), FORMAT_TRANSLATED.encode())
    catalogues, summary = {}, []
    for name, path in zip(names, paths):
        pairs, with_context, untranslated = pairs_of(path)
        kept = [(e, t) for e, t in pairs if quorvin_lines(e) is not None and quorvin_lines(t) is not None]
        unwritable = len(pairs) - len(kept)
        kept.insert(len(kept) // 2, format_pair)
        catalogues[name] = kept
        english = [e for e, _ in kept]
        summary.append(f"{name}\t{path}\t{len(kept)} pairs (the format message among them)\t"
                       f"{with_context} with a context and {untranslated} untranslated left out\t"
                       f"{unwritable} too long to write unbroken left out\t"
                       f"English texts {min(map(len, english))} to {max(map(len, english))} bytes, "
                       f"mean {sum(map(len, english)) / len(english):.0f}\n")
    for k, name in enumerate(names):
        own = {e for e, _ in catalogues[name]}
        others, seen = [], set(own)
        for other in names:
            for e, _ in catalogues[other] if other != name else []:
                if e not in seen:
                    seen.add(e)
                    others.append(e)
        r = Random(SEED ^ (0x4D4F << 32) ^ k)
        r.shuffle(others)
        write_catalogue(out_dir, name, catalogues[name], others[:len(catalogues[name])], SEED ^ k)
    with open(os.path.join(out_dir, "real", "names.txt"), "w", newline="\n") as f:
        f.write("".join(f"{n}\n" for n in names))
    with open(os.path.join(out_dir, "real", "summary.txt"), "w", newline="\n") as f:
        f.writelines(summary)
    sys.stdout.writelines(line.replace("\t", ": ", 1).replace("\t", "; ") for line in summary)


if __name__ == "__main__":
    main(sys.argv)
