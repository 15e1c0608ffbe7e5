/*
 * Dumps the small tree as JSON and compares the text, with children nested in drawing order and
 * boxes in world points. The exact comparison also fixes the order of the fields.
 */
#include "launcher/TreeDump.h"

#include "test_scene.h"

namespace launcher {
namespace {

class TreeDumpTest : public testing::SceneTest {};

TEST_F(TreeDumpTest, NestsTheTreeInDrawingOrderWithWorldBoxes) {
    testing::SmallTree t = testing::makeSmallTree();
    // A hidden node must stay in the dump, marked as not visible.
    t.back->setVisible(false);
    t.back->setOpacity(128);
    // The label's box: centre (50, 50) plus the layer's (10, 20), less half of 60 x 16, gives (30,
    // 62).
    const std::string expected =
        R"({"class":"Scene","tag":-1,"z":0,"box":[0,0,320,480],"visible":true,"opacity":255,"children":[)"
        R"({"class":"Layer","tag":5,"z":2,"box":[10,20,320,480],"visible":true,"opacity":255,"children":[)"
        R"({"class":"Node","tag":-1,"z":-1,"box":[10,20,0,0],"visible":false,"opacity":128,"children":[]},)"
        R"({"class":"Node","tag":7,"z":0,"box":[90,210,40,20],"visible":true,"opacity":255,"children":[]},)"
        R"({"class":"Label","tag":7,"z":1,"box":[30,62,60,16],"visible":true,"opacity":255,"text":"hello",)"
        R"("children":[]}]}]})";
    EXPECT_EQ(dumpTree(*t.scene), expected);
}

TEST_F(TreeDumpTest, QuotesTextAndKeepsFractions) {
    testing::SmallTree t = testing::makeSmallTree();
    t.label->setText("5.12 m \"best\"");
    // Gives the origin 100.25 + 10 - 20 = 90.25 and 200.1 + 20 - 10 = 210.1, written without
    // trailing float digits.
    t.button->setPosition(100.25f, 200.1f);
    const std::string dump = dumpTree(*t.layer);
    EXPECT_NE(dump.find(R"("text":"5.12 m \"best\"")"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("box":[90.25,210.1,40,20])"), std::string::npos) << dump;
}

} // namespace
} // namespace launcher
