#!/usr/bin/env bash
# material_images.sh FILE.dae — the image each material of a COLLADA file
# draws, as two readers find it: one line "pycollada MATERIAL IMAGE" and one
# line "assimp MATERIAL IMAGE" per textured material (IMAGE as the file
# names it), sorted. assimp's view is taken from its Wavefront export.
set -eu
f=${1:?usage: material_images.sh FILE.dae}
/usr/bin/python3 - "$f" <<'PY'
import sys, collada
c = collada.Collada(sys.argv[1], ignore=[collada.DaeUnsupportedError])
for m in c.materials:
    d = m.effect.diffuse
    if isinstance(d, collada.material.Map):
        print("pycollada", m.id, d.sampler.surface.image.path)
PY
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
assimp export "$f" "$out/scene.obj" >/dev/null 2>&1
awk '$1 == "newmtl" { m = $2 } $1 == "map_Kd" { print "assimp", m, $2 }' "$out/scene.mtl"
