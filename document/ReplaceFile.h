#pragma once

#include <cstdio>
#include <functional>
#include <string>

/// Replaces the file at path with the bytes that write puts into the stream
/// it is handed, never leaving path half-written: the bytes go into a new
/// file beside path (the same folder, named "vellumar-unfinished-save-",
/// six random characters and ".tmp", so that one a killed save leaves
/// behind tells what it is), which is flushed to disk, closed and only then
/// renamed over path. A symbolic link at path is followed (link by link):
/// the file at its end is the one replaced, and the link stays. The new file
/// keeps the permissions of the file it replaces; a file that did not exist
/// gets those of any new file (0666 less the process's umask). write may not
/// close the stream.
///
/// Only a regular file is replaced, or written where nothing stands: a
/// folder, a device or a FIFO at the end of the links is refused, and so is
/// a read-only file: one the user may not write, or one without any write
/// permission (which root could write, but as editors do, it does not).
///
/// Throws Ogre::Exception (ERR_CANNOT_WRITE_TO_FILE) for those refusals,
/// and when a link cannot be followed, or the new file cannot be created,
/// given the old permissions, written, flushed, closed or renamed; whatever
/// write throws passes through. Either way the file at path is left as it
/// was (or stays absent) and the new file is removed.
void replaceFile(const std::string& path, const std::function<void(std::FILE*)>& write);
