#pragma once

#include "document/WorldRecord.h"

#include <string>

class TiXmlElement;

// Writing a world into a world document. Junction ids are the junctions'
// indexes in the record, so every reference to a junction carries the same
// decimal integer and no two junctions share one. Reals are written with six
// decimals ("%f"), integers as "%d"; a real that is not finite is written as
// 0. Texts (labels, terrain values) are written through xmlSafeText, so that
// the document is well-formed XML 1.0 whatever they hold; nothing else is
// checked: every other value is written as the record holds it.

/// The detached element WorldDocument of world, with its children camera,
/// terrain, graph and cells; the caller owns it.
TiXmlElement* worldToXML(const WorldRecord& world);

/// The detached element edge of road, with its genparams.
TiXmlElement* roadToXML(const WorldRecord::Road& road);

/// The detached element cell of cell: cycle, filaments (each filament road's
/// source junction first, from world's roads) and genparams.
TiXmlElement* cellToXML(const WorldRecord& world, const WorldRecord::Cell& cell);

/// The whole document as the XML library prints it: the declaration
/// (version "1.0", standalone "yes") on the first line, then one element
/// per line, indented by four spaces per level.
std::string worldDocumentText(const WorldRecord& world);

/// Writes the document of world to path as replaceFile writes, without ever
/// leaving a half-written file: it is written beside path, flushed and
/// closed, then renamed over it; a read-only file, or anything but a regular
/// file, is not replaced. False, with path as it was and message saying why,
/// when that fails or is refused.
bool saveWorldDocument(const std::string& path, const WorldRecord& world, std::string& message);
