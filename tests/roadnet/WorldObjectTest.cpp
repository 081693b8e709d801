/*
 * Tests for WorldObject's dependant links: a new object starts invalid and visible, with no scene
 * node or dependants; the dependants form a set that keeps the order they were added in;
 * invalidate clears validity down through dependants but never up; and collectDependants gathers
 * every level once. Each dependant's invalidate override decides whether the clearing goes further
 * below it. The three small subclasses exist to show that difference and to record the order of
 * calls.
 */
#include "roadnet/scene/WorldObject.h"

#include <gtest/gtest.h>

namespace
{
/// A scene object that keeps the base invalidation (as a cell does).
class Piece : public WorldObject
{
public:
    void build() override {}
    void setHighlighted(bool) override {}
    void setSelected(bool) override {}
};

/// A scene object that clears only its own flag (as a primary road does).
class SelfOnlyPiece : public Piece
{
public:
    // Clears only its own flag and skips the base call, so this object's dependants keep theirs.
    void invalidate() override { valid = false; }
};

/// A scene object that notes in a shared log when it is invalidated.
class LoggingPiece : public Piece
{
public:
    std::vector<const WorldObject*>* log = nullptr;
    void invalidate() override
    {
        // Notes the call before the base invalidation, so the log shows the order in which a
        // parent reaches its dependants; log must be set first.
        log->push_back(this);
        Piece::invalidate();
    }
};

// Copies the set in iteration order, so a test can check the order and not only the members.
std::vector<const WorldObject*> inOrder(const WorldObject::ObjectSet& set)
{
    return std::vector<const WorldObject*>(set.begin(), set.end());
}
} // namespace

TEST(WorldObject, StartsInvalidVisibleWithoutNodeOrDependants)
{
    Piece piece;
    EXPECT_FALSE(piece.isValid());
    EXPECT_TRUE(piece.isVisible());
    EXPECT_EQ(nullptr, piece.getSceneNode());
    EXPECT_TRUE(piece.getDependants().empty());
    EXPECT_TRUE(piece.collectDependants().empty());
}

TEST(WorldObject, InvalidateClearsTheWholeChainButNothingAbove)
{
    Piece top, middle, bottom, other, above;
    above.addDependant(&top);
    top.addDependant(&middle);
    top.addDependant(&other);
    middle.addDependant(&bottom);
    // All start valid, since a new object starts invalid and the clearing would otherwise not
    // show.
    for (Piece* piece : {&top, &middle, &bottom, &other, &above})
        piece->setValid(true);

    top.invalidate();

    EXPECT_FALSE(top.isValid());
    EXPECT_FALSE(middle.isValid());
    EXPECT_FALSE(bottom.isValid());
    EXPECT_FALSE(other.isValid());
    // above holds top as a dependant but is not reached, because clearing only goes downward.
    EXPECT_TRUE(above.isValid());
}

TEST(WorldObject, InvalidateUsesEachDependantsOwnInvalidation)
{
    Piece top, belowRoad;
    SelfOnlyPiece road;
    top.addDependant(&road);
    road.addDependant(&belowRoad);
    for (WorldObject* object : std::initializer_list<WorldObject*>{&top, &road, &belowRoad})
        object->setValid(true);

    top.invalidate();

    EXPECT_FALSE(top.isValid());
    EXPECT_FALSE(road.isValid());
    EXPECT_TRUE(belowRoad.isValid());
}

TEST(WorldObject, CollectDependantsUnitesAllLevelsOnce)
{
    Piece top, left, right, shared, deepest;
    top.addDependant(&left);
    top.addDependant(&right);
    left.addDependant(&shared);
    // shared is reached through both left and right, yet the expected set holds it once and leaves
    // out top itself.
    right.addDependant(&shared);
    shared.addDependant(&deepest);

    const WorldObject::ObjectSet expected{&left, &right, &shared, &deepest};
    EXPECT_EQ(expected, top.collectDependants());
    EXPECT_EQ(WorldObject::ObjectSet{&deepest}, shared.collectDependants());
}

TEST(WorldObject, DependantsAreASet)
{
    Piece road, cell;
    road.addDependant(&cell);
    road.addDependant(&cell);
    EXPECT_EQ(1u, road.getDependants().size());
    road.removeDependant(&cell);
    road.removeDependant(&cell);
    EXPECT_TRUE(road.getDependants().empty());
}

TEST(WorldObject, DependantsKeepTheOrderInWhichTheyWereAdded)
{
    std::vector<const WorldObject*> log;
    LoggingPiece pieces[4]; // consecutive addresses, added out of their order
    for (LoggingPiece& piece : pieces)
        piece.log = &log;
    Piece top;
    // Adding as 2, 0, 3, 1 makes the added order differ from the address order.
    for (int i : {2, 0, 3, 1})
        top.addDependant(&pieces[i]);
    const std::vector<const WorldObject*> added{&pieces[2], &pieces[0], &pieces[3], &pieces[1]};

    EXPECT_EQ(added, inOrder(top.getDependants()));
    EXPECT_EQ(added, inOrder(top.collectDependants()));
    top.invalidate();
    // Invalidation reaches the dependants in the order they were added.
    EXPECT_EQ(added, log);

    // Removing keeps the others' order; adding again puts the object last.
    top.removeDependant(&pieces[0]);
    top.addDependant(&pieces[0]);
    EXPECT_EQ((std::vector<const WorldObject*>{&pieces[2], &pieces[3], &pieces[1], &pieces[0]}),
              inOrder(top.getDependants()));
}
