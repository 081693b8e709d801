#pragma once

// Memory kept for reuse: who owns each store, when it is reused, and when it
// goes back to the system. Everything else a cell or a world makes (its
// graph's nodes and roads aside) is freed to the heap when the object that
// made it goes.
//
// A cell made again, or a world opened after another, would otherwise fault
// all of its memory in afresh, page by page. So the stores below keep their
// memory from one use to the next. Each is bounded by what its uses need,
// so that a world's memory follows what its cells hold and a small cell
// keeps little; all but the node pools give back what only a rare large use
// needed.
//
// Road graph records: NodePool (roadnet/memory/NodePool.h)
//   Owner: the process; one pool per block size, never destroyed.
//   Holds: the cells' nodes and roads (SimpleNode, SimpleRoad), every road
//   graph's edge-list and out-edge nodes, and the vertices of insets (SLAV),
//   in chunks of 4,096 blocks.
//   Reused: a block given back goes to its pool's free list, and the next
//   block of that size is taken from there.
//   Back to the system: never before the process ends. The pools hold as
//   many blocks as the most the graphs ever held at once.
//
// Buildings' vertex and index lists: GeometryArena (roadnet/scene)
//   Owner: the cells whose buildings stand share one arena (share): each
//   holds it from its blocks (WorldCell::generateBlocks) to its buildings
//   mesh (WorldCell::buildBuildingsMesh), so all the stale cells of one
//   update write into the same chunks of 2 MB, side by side. When the last
//   holder lets go, the arena is kept, one for the process.
//   Reused: by the next cells' blocks, from its first chunk on.
//   Back to the system: when the last holder lets go, the chunks after the
//   last one its lists reached are unmapped, so that what stays is what the
//   last update (or the last cell made alone) filled. The chunks kept are
//   lent to the system (lendToSystem): it takes their pages back as soon as
//   it needs memory, without writing them anywhere; until then they count
//   as resident memory of the process.
//   After a world is gone the arena still holds what its last update
//   filled (74 MB for 49 Manhattan cells of 700 m, 0.7 KB a building), as
//   the spare mesh buffers hold its meshes: that is meant. The next world's
//   first update writes its buildings into those pages, and gives back at
//   its end what it did not reach.
//   A block or building made without a cell's arena (tests, a block alone)
//   has a small arena of its own, freed with it.
//
// Mesh buffers of a cell: MeshBuffers (roadnet/scene/MeshBuffers.h)
//   Owner: the cell, one set for its roads mesh and one for its buildings
//   mesh: the vertex and index buffers of their last build.
//   Reused: by the next build of the same mesh, when a buffer is of the
//   same kind and between the size needed and twice that.
//   Back: a buffer the next build does not take is freed as soon as nothing
//   else holds it; when the cell is reset or deleted, its buffers go to the
//   spare store below (freed when none is installed).
//
// Buffers of meshes that are gone: SpareMeshBuffers (roadnet/scene)
//   Owner: the 3D view, installed for as long as its render system lives.
//   Reused: by a mesh builder that finds no buffer of its own last build:
//   the smallest spare buffer of the same kind that holds what it needs and
//   is at most an eighth larger. So a world opened after another writes its
//   meshes into the last world's buffers.
//   Back: the view frees every spare buffer at the end of each update that
//   generated a cell (the cells have taken what they could use), and when
//   it is destroyed.
//
// The road grid's records: EdgeGrid (roadnet/graph/EdgeGrid.h)
//   Owner: the road graph whose edge list keeps the grid.
//   Reused: a grid of at least 1,024 roads keeps its records' and its
//   index's room (AddressMap keeps its table's) when it is cleared, which a
//   cell's graph does once its faces are found and whenever it is emptied;
//   the cell's next growth files its roads into that room.
//   Back: a smaller grid's storage on every clear; a large grid's when its
//   graph goes (a cell's graph goes with the cell).
//
// Scratch lists of one thread (thread_local: the snap queries' and the
// crossing check's lists of roads, lot subdivision's rings, lot list and
// queue, a block's footprints, the ear ring of triangulation, building
// insets and roofs, the mesh builder's tangents)
//   Owner: the thread that generates cells.
//   Reused: by the next call, without allocating.
//   Back: when the thread ends. Each holds at most what one query, one
//   block or one building needed; the crossing check's list and the lot
//   list and queue, which a huge cell fills with hundreds of thousands of
//   entries, give back storage beyond a bound at the first use that fills
//   less than an eighth of it (keepsStorage, roadnet/memory/KeepsStorage.h).
