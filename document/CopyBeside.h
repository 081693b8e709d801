#pragma once

#include <string>

/// Copies the file at imagePath into the folder of the document at
/// documentPath (both absolute, with forward slashes) and returns the name a
/// world document there gives the copy: "./" and the copy's file name. The
/// copy takes the file's own name; when another file of that name stands
/// there already, it is reused if it holds the same bytes, and otherwise the
/// copy is named with "-2", "-3", ... before the extension, so that nothing
/// there is replaced. Throws Ogre::Exception when the file cannot be read or
/// the copy cannot be written.
std::string copyBesideDocument(const std::string& imagePath, const std::string& documentPath);
