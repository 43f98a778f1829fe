#!/usr/bin/env python3
"""Builds one archive for the extraction tests: archive_fixture.py KIND OUT, entries as JSON on
standard input, each {"name", "type": file|dir|symlink|hardlink|fifo|chr, "data", "target",
"mode"}. KIND is zip, tar.gz, tar (uncompressed) or gz (a single file from the first entry)."""
import gzip
import io
import json
import sys
import tarfile
import zipfile


def main():
    kind, out = sys.argv[1], sys.argv[2]
    entries = json.load(sys.stdin)
    if kind == "zip":
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
            for e in entries:
                info = zipfile.ZipInfo(e["name"])
                t = e.get("type", "file")
                if t == "symlink":
                    info.external_attr = (0o120777 << 16)
                    z.writestr(info, e["target"])
                elif t == "dir":
                    info.external_attr = (0o40755 << 16) | 0x10
                    z.writestr(info, "")
                else:
                    info.external_attr = (0o100000 | e.get("mode", 0o644)) << 16
                    info.compress_type = zipfile.ZIP_DEFLATED
                    z.writestr(info, e.get("data", ""))
    elif kind in ("tar.gz", "tar"):
        with tarfile.open(out, "w:gz" if kind == "tar.gz" else "w", format=tarfile.GNU_FORMAT) as t:
            for e in entries:
                info = tarfile.TarInfo(e["name"])
                typ = e.get("type", "file")
                info.mode = e.get("mode", 0o644)
                data = e.get("data", "").encode()
                if typ == "file":
                    info.size = len(data)
                    t.addfile(info, io.BytesIO(data))
                    continue
                info.type = {"dir": tarfile.DIRTYPE, "symlink": tarfile.SYMTYPE, "hardlink": tarfile.LNKTYPE,
                             "fifo": tarfile.FIFOTYPE, "chr": tarfile.CHRTYPE}[typ]
                info.linkname = e.get("target", "")
                t.addfile(info)
    elif kind == "gz":
        with gzip.open(out, "wb") as g:
            g.write(entries[0].get("data", "").encode())
    else:
        sys.exit("unknown kind " + kind)


if __name__ == "__main__":
    main()
