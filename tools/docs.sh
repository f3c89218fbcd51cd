#!/usr/bin/env bash
# Builds the API reference (build/docs/html/index.html) from exactly the installed headers (every
# FILE_SET HEADERS list in the CMakeLists) and the pages under docs/. A class, member, field,
# function, constant or enumerator without its comment fails the build, naming the file and line.
#
# Two checks: doxygen itself, with undocumented members as errors (docs/Doxyfile), and a walk over
# its XML output, because doxygen does not complain about an undocumented enumerator.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash tools/install-deps.sh

# The installed headers, relative to the source root, one per line.
cmake_lists() {
  if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git ls-files -co --exclude-standard -- 'CMakeLists.txt' '*/CMakeLists.txt'
  else
    find . -path ./build -prune -o -type f -name CMakeLists.txt -print | sed 's|^\./||'
  fi | grep -v '^build/'
}
installed_headers() {
  cmake_lists |
    while read -r list; do
      dir=$(dirname "$list")
      # A list without headers is no failure (grep answers 1 there).
      { tr '\n' ' ' < "$list" | grep -oE 'FILE_SET[[:space:]]+HEADERS[^)]*' || true; } |
        sed -E 's/.*[[:space:]]FILES[[:space:]]+//' | tr ' ' '\n' | { grep -E '\.h$' || true; } |
        while read -r header; do
          if [[ $dir == . ]]; then echo "$header"; else echo "$dir/$header"; fi
        done
    done | sort -u
}

mapfile -t headers < <(installed_headers)
if ((${#headers[@]} == 0)); then
  echo "docs: no installed headers found in the CMakeLists" >&2
  exit 1
fi
pages=(docs/reference.md docs/cheatsheet.md docs/getting-started.md docs/additions.md docs/record-replay.md)

rm -rf build/docs
mkdir -p build/docs
log=build/docs/warnings.log
status=0
{
  cat docs/Doxyfile
  echo "INPUT = ${pages[*]} ${headers[*]}"
  echo "WARN_LOGFILE = $log"
  echo "GENERATE_XML = YES"
  echo "XML_OUTPUT = xml"
} | doxygen - || status=$?
if ((status != 0)) || [[ -s $log ]]; then
  sort -u "$log" >&2
  echo "docs: doxygen found $(sort -u "$log" | grep -c .) problems; every declaration of an installed header needs its comment" >&2
  exit 1
fi

# Every documented compound, member and enumerator of an installed header, from doxygen's XML.
python3 - build/docs/xml "${headers[@]}" << 'PY'
import glob, os, sys
import xml.etree.ElementTree as ET

xml_dir, headers = sys.argv[1], set(sys.argv[2:])
root = os.getcwd()

def described(node):
    text = ""
    for tag in ("briefdescription", "detaileddescription"):
        part = node.find(tag)
        if part is not None:
            text += "".join(part.itertext())
    return text.strip() != ""

def where(node):
    loc = node.find("location")
    if loc is None:
        return None, 0
    path = os.path.relpath(loc.get("file"), root)
    return path, loc.get("line", "0")

problems = []
for xml_file in sorted(glob.glob(os.path.join(xml_dir, "*.xml"))):
    if os.path.basename(xml_file) in ("index.xml", "Doxyfile.xml"):
        continue
    for compound in ET.parse(xml_file).getroot().iter("compounddef"):
        kind = compound.get("kind")
        name = compound.findtext("compoundname")
        path, line = where(compound)
        if kind in ("class", "struct", "union", "file") and path in headers and not described(compound):
            problems.append(f"{path}:{line}: {kind} {name} has no comment")
        for member in compound.iter("memberdef"):
            if member.get("prot") not in ("public", None) or member.get("kind") == "friend":
                continue
            mpath, mline = where(member)
            if mpath not in headers:
                continue
            mname = member.findtext("name")
            if not described(member):
                problems.append(f"{mpath}:{mline}: {member.get('kind')} {name}::{mname} has no comment")
            for value in member.iter("enumvalue"):
                if not described(value):
                    problems.append(f"{mpath}:{mline}: enumerator {mname}::{value.findtext('name')} has no comment")

for p in sorted(set(problems)):
    print(p, file=sys.stderr)
if problems:
    print(f"docs: {len(set(problems))} declarations of installed headers have no comment", file=sys.stderr)
    sys.exit(1)
PY
echo "docs: ${#headers[@]} installed headers, every declaration documented; build/docs/html/index.html"
