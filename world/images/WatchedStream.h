#pragma once

#include <OgreDataStream.h>

/// A stream that reads through another, which it does not own, and notes
/// whether a read found fewer bytes than it asked for, or a skip or seek
/// went past the end: how a decoder that does not check its reads is caught
/// reading past the end of a file. Positions are those of the other stream;
/// a skip or seek stops at either end (the engine's memory stream asserts
/// on one past its end).
class WatchedStream : public Ogre::DataStream
{
public:
    explicit WatchedStream(Ogre::DataStream& watched);

    size_t read(void* buffer, size_t count) override;
    void skip(long count) override;
    void seek(size_t position) override;
    size_t tell() const override;
    bool eof() const override;
    /// Leaves the other stream open: its owner closes it.
    void close() override {}

    /// Whether a read has found fewer bytes than it asked for, or a skip or
    /// seek has gone past the end.
    bool readPastEnd() const { return pastEnd; }

private:
    Ogre::DataStream& watched;
    bool pastEnd = false;
};
