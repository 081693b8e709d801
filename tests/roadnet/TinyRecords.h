#pragma once

#include "roadnet/cell/CellGenParams.h"
#include "roadnet/cell/WorldCell.h"

/// Manhattan with segments, snap radius and lots of the least length the
/// cell page takes, straight and square.
inline CellGenParams tinyRecord()
{
    CellGenParams params = WorldCell::presetGenParams(CellGenParams::MANHATTAN);
    params.segmentSize = CellGenParams::MIN_LENGTH;
    params.segmentDeviance = 0.0f;
    params.aspect = 1.0f;
    params.snapSize = CellGenParams::MIN_LENGTH;
    params.lotWidth = CellGenParams::MIN_LENGTH;
    params.lotDepth = CellGenParams::MIN_LENGTH;
    params.lotDeviance = 0.0f;
    return params;
}

/// tinyRecord whose segments along the second axis reach a million times as
/// far: they run across the cell to its boundary, half a metre apart, and
/// each snap query weighs the roads of the whole cell.
inline CellGenParams farAspectRecord()
{
    CellGenParams params = tinyRecord();
    params.aspect = CellGenParams::MAX_MAGNITUDE;
    return params;
}
