/*
 * Defines ExportDoc's defaulted destructor in this translation unit.
 */
#include "document/ExportDoc.h"

ExportDoc::~ExportDoc() = default;
