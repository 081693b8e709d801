// Debug lines cut into sections of bounded size: every line drawn whole and
// in order, whatever the cut.
#include "roadnet/scene/DebugLines.h"

#include "tests/roadnet/SectionLines.h"

#include "support/HeadlessEngine.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>

#include <gtest/gtest.h>

#include <vector>

using Ogre::Vector3;

namespace
{
// Members are set up in the order they are declared, so material and object exist before lines,
// which is built on both; each test gets a fresh object.
class DebugLinesTest : public testing::Test
{
protected:
    DebugLinesTest()
    {
        HeadlessEngine::instance();
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        // The material manager outlives each fixture, so the material is created only once and
        // later tests reuse it.
        if (!materials.resourceExists(material))
            materials.create(material, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    }

    /// The lines of every section in order; each section of the material,
    /// a line list, and within SECTION_VERTICES unless it holds one outline.
    std::vector<cellnet::Line> drawnLines()
    {
        std::vector<cellnet::Line> lines;
        for (Ogre::ManualObject::ManualObjectSection* section : object.getSections())
        {
            // Checked for every section, so a section cut off at a boundary must still carry the
            // material and draw a line list.
            EXPECT_EQ(material, section->getMaterialName());
            EXPECT_EQ(Ogre::RenderOperation::OT_LINE_LIST, section->getRenderOperation()->operationType);
            const std::vector<cellnet::Line> more = cellnet::sectionLines(*section);
            lines.insert(lines.end(), more.begin(), more.end());
        }
        return lines;
    }

    const std::string material = "DebugLinesTest";
    Ogre::ManualObject object{"DebugLinesTestObject"};
    DebugLines lines{object, material};
};

/// count points in a row along x at height y.
std::vector<Vector3> row(size_t count, float y)
{
    std::vector<Vector3> points;
    for (size_t i = 0; i < count; ++i)
        points.emplace_back(float(i), y, 0.0f);
    return points;
}
} // namespace

TEST_F(DebugLinesTest, ManyLinesAreCutIntoSectionsWithEveryLineWhole)
{
    std::vector<cellnet::Line> expected;
    // SECTION_VERTICES + 21 points give SECTION_VERTICES + 20 joined lines of two vertices each,
    // more than two sections hold, so the cut must fall between lines.
    const std::vector<Vector3> points = row(DebugLines::SECTION_VERTICES + 21, 1);
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        lines.add(points[i], points[i + 1]);
        expected.emplace_back(points[i], points[i + 1]);
    }
    const std::vector<Vector3> triangle{{0, 2, 0}, {4, 2, 0}, {0, 2, 3}};
    lines.addClosed(triangle.data(), triangle.size());
    const std::vector<cellnet::Line> closed = cellnet::closedLines(triangle);
    expected.insert(expected.end(), closed.begin(), closed.end());
    lines.flush();
    // A second flush with nothing pending must add no further section; the count stays at three.
    lines.flush();

    EXPECT_EQ(3u, object.getSections().size());
    for (Ogre::ManualObject::ManualObjectSection* section : object.getSections())
        EXPECT_LE(section->getRenderOperation()->vertexData->vertexCount, DebugLines::SECTION_VERTICES);
    EXPECT_EQ(expected, drawnLines());
}

TEST_F(DebugLinesTest, AnOutlineLongerThanASectionGetsOneOfItsOwn)
{
    // The outline has more points than a section may hold vertices, so it cannot share a section
    // with the lines before or after it.
    const std::vector<Vector3> outline = row(DebugLines::SECTION_VERTICES + 5, 1);
    const Vector3 a(0, 3, 0);
    const Vector3 b(1, 3, 0);
    lines.add(a, b);
    lines.addClosed(outline.data(), outline.size());
    lines.add(b, a);
    lines.flush();

    ASSERT_EQ(3u, object.getSections().size());
    // Section 1 lies between the sections of a-b and b-a, so order is kept. Its vertex count
    // equals the point count, one vertex per outline point.
    EXPECT_EQ(outline.size(), object.getSections()[1]->getRenderOperation()->vertexData->vertexCount);
    std::vector<cellnet::Line> expected{{a, b}};
    const std::vector<cellnet::Line> closed = cellnet::closedLines(outline);
    expected.insert(expected.end(), closed.begin(), closed.end());
    expected.emplace_back(b, a);
    EXPECT_EQ(expected, drawnLines());
}

TEST_F(DebugLinesTest, NothingAddedDrawsNothing)
{
    lines.flush();
    // A null outline of zero points adds nothing; flushing before and after shows an empty buffer
    // never makes a section.
    lines.addClosed(nullptr, 0);
    lines.flush();
    EXPECT_TRUE(object.getSections().empty());
}
