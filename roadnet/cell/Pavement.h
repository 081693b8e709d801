#pragma once

#include "roadnet/scene/MeshBuilder.h"

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <vector>

/// Edges of one pavement piece: 8 vertices an edge, so a piece numbers at
/// most 65,528 vertices and its 16-bit indices stay below 0xFFFF (the value
/// some render systems reserve to restart strips).
constexpr size_t PAVEMENT_EDGES_PER_PIECE = 8191;

/// The kerb normal of a pavement edge whose inner side runs along d: d x (1, 0, 0)
/// = (0, d.z, -d.y), or d x (0, 1, 0) = (-d.z, 0, d.x) when the first is
/// shorter than 1e-6; normalised. (A level edge gets an upward or downward
/// normal this way: the kerb is lit like the top.)
Ogre::Vector3 kerbNormal(const Ogre::Vector3& d);

/// The raised pavement along a block's edges, between the inner outline (the
/// lots' edge) and the outer one (the kerb's top edge), one outer point per
/// inner point; heights are taken from the points, the kerb drops by height
/// below the outer outline.
///
/// For every edge i (from point i to point i + 1, the last to point 0), in
/// order, 8 vertices in the MeshBuilder layout and 4 triangles are appended:
/// the kerb quad outer[i], outer[j] and both lowered by height (normal
/// kerbNormal(inner[i] - inner[j]), v from height at the top to 0 below),
/// then the top quad inner[i], inner[j], outer[i], outer[j] (normal up, v 0
/// on the inner edge and width on the outer one); each quad is the triangles
/// (b, b+1, b+2) and (b+2, b+1, b+3). The texture coordinate u runs on from
/// edge to edge, forward along one edge and back along the next, so that the
/// edges meet at every corner.
///
/// The geometry goes into pieces: a new vertex list and a new index list are
/// appended to the two piece lists for every PAVEMENT_EDGES_PER_PIECE edges,
/// each index counted from its own piece's first vertex. Nothing is appended
/// for an empty outline. Throws Ogre::InvalidParametersException when the
/// outlines differ in point count.
void makePavement(const std::vector<Ogre::Vector3>& inner, const std::vector<Ogre::Vector3>& outer,
                  Ogre::Real width, Ogre::Real height,
                  std::vector<MeshBuilder::VertexList>& vertexPieces,
                  std::vector<MeshBuilder::IndexList>& indexPieces);
