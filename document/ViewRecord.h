#pragma once

#include "document/WorldRecord.h"

#include <string>

class WorldFrame;

/// The world of the view as plain values: the edit camera, the terrain's
/// parameter tree in its document form (image paths inside the folder of
/// documentPath relative to it), the junctions in the road graph's vertex
/// order, the roads in its edge order and the cells in the view's order. The
/// editing tools' preview junctions and preview or trial roads are left out,
/// and so is a cell whose cycle or filaments name one of them. The view must
/// have a document open.
WorldRecord viewRecord(WorldFrame& view, const std::string& documentPath);
