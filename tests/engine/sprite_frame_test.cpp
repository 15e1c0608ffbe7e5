/*
 * Checks how sprite sheets become frames in a shared cache, how textures are loaded and kept by
 * name, and how sprites draw those frames. The fixture points the resource root at the real assets
 * or, after useWrittenFiles(), at a scratch folder where sheetXml(), pngHeader() and writeFile()
 * supply made-up input. Log lines gathered in lines_ are the evidence that a failed load named its
 * file. The caches are shared between tests, so the fixture empties them before and after each
 * one. The last tests go on to the draw list and check corners, texture coordinates and which
 * quads are left out.
 */
#include "base/Log.h"
#include "base/ResourcePaths.h"
#include "engine/runtime_fixture.h"
#include "render/DrawList.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scratch_folder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace spoke {
namespace {

namespace fs = std::filesystem;

constexpr float kContentScale = 2;
const std::string kRealSheet = "main_gameimage.plist";
const std::string kOtherRealSheet = "title_gameimage.plist";
// The texture the written sheets use, in pixels.
constexpr int kTextureWidth = 64, kTextureHeight = 32;
const std::string kTexture = "tex.png";

// The rectangle is kept as text so that a test can also write one that doesn't parse, such as
// "{{1,2},{3}".
struct FrameEntry {
    std::string name;
    std::string rect; // as the property list writes it: "{{x,y},{w,h}}"
};

// Names go into the XML unescaped, so they must not hold characters that XML reserves. The frames
// keep the order of the vector, which lets a test put a good frame ahead of a bad one.
std::string sheetXml(const std::string& textureName, const std::vector<FrameEntry>& frames) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                      "<key>frames</key>\n<dict>\n";
    for (const FrameEntry& f : frames)
        xml += "<key>" + f.name + "</key>\n<dict><key>frame</key><string>" + f.rect +
               "</string><key>rotated</key><false/></dict>\n";
    xml += "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           textureName + "</string></dict>\n</dict>\n</plist>\n";
    return xml;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rectangle the sheet file gives a frame, read straight from its text.
Rect rectInFile(const std::string& plistText, const std::string& frameName) {
    // Dots in the name are escaped so that they match only a dot. The pattern expects the
    // rectangle to be the first entry of the frame's dict and to hold whole, non-negative numbers;
    // anything else gives a default Rect, which the caller notices by its width.
    const std::regex pattern(
        "<key>" + std::regex_replace(frameName, std::regex("\\."), "\\.") +
        "</key>\\s*<dict>\\s*<key>frame</key>\\s*<string>\\{\\{(\\d+),(\\d+)\\},\\{(\\d+),(\\d+)\\}\\}");
    std::smatch m;
    if (!std::regex_search(plistText, m, pattern)) return Rect();
    return Rect(std::stof(m[1]), std::stof(m[2]), std::stof(m[3]), std::stof(m[4]));
}

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.minX(), expected.minX());
    EXPECT_FLOAT_EQ(actual.minY(), expected.minY());
    EXPECT_FLOAT_EQ(actual.size.width, expected.size.width);
    EXPECT_FLOAT_EQ(actual.size.height, expected.size.height);
}

// A phone at content scale 2, the real assets under the resource root, empty caches, and a
// folder of its own for sheets written by the test; log lines are kept.
class SpriteFrameTest : public testing::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        savedScale_ = runner().view()->contentScale();
        runner().view()->setContentScale(kContentScale);
        savedRoot_ = ResourcePaths::shared().root();
        savedPaths_ = ResourcePaths::shared().searchPaths();
        ResourcePaths::shared().setRoot(TEST_ASSETS);
        ResourcePaths::shared().setSearchPaths({"images"});
        // Cleared after the root has changed, so that no sheet or texture loaded from another root
        // answers to the same bare name.
        clearCaches();
        setLogSink(
            [this](const std::string&, LogPriority, const std::string& text) { lines_.push_back(text); });
    }
    void TearDown() override {
        // The sink captures this, so it must be taken out before the fixture is destroyed.
        setLogSink(nullptr);
        clearCaches();
        ResourcePaths::shared().setRoot(savedRoot_);
        ResourcePaths::shared().setSearchPaths(savedPaths_);
        // Tests that follow may measure with the view as it was.
        runner().view()->setContentScale(savedScale_);
        RuntimeTest::TearDown();
    }
    static void clearCaches() {
        SpriteFrameCache::shared().clear();
        TextureCache::shared().clear();
    }

    // The test's folder becomes the resource root, with the real images linked into it, so
    // written files and real sheets are both found by bare name.
    void useWrittenFiles() {
        // The search path stays "images", which now leads through the link to the real files.
        // Creating the link throws if it already exists, so a test calls this once.
        fs::create_directory_symlink(fs::path(TEST_ASSETS) / "images", folder_.path() / "images");
        ResourcePaths::shared().setRoot(folder_.path().string());
    }

    std::string writeFile(const std::string& name, const std::string& content) {
        const std::string path = folder_.file(name);
        // The stream is a temporary, closed at the end of the statement, so the content is written
        // out before the path is returned. An existing file of that name is replaced.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string writeTexture() {
        const std::string path = folder_.file(kTexture);
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, kTextureWidth, kTextureHeight, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, 0xff00ff00u);
        EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(surface);
        return path;
    }

    // Looks for the text anywhere in any line gathered so far, so a test with several cases clears
    // lines_ before each of them.
    bool logged(const std::string& word) const {
        for (const std::string& line : lines_)
            if (line.find(word) != std::string::npos) return true;
        return false;
    }

    scratch::ScratchFolder folder_;
    std::vector<std::string> lines_;

  private:
    float savedScale_ = 1;
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

TEST_F(SpriteFrameTest, RealSheetsGiveEveryFrameItsPixelRectAndHalfThatInPoints) {
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    for (const char* sheetName : {"main", "title", "help", "ending"}) {
        const std::string plist = std::string(sheetName) + "_gameimage.plist";
        const std::string textureName = std::string(sheetName) + "_gameimage.png";
        SCOPED_TRACE(plist);
        // The four sheets pile up in one cache, so each is measured by how much the count grows.
        // That works only while no frame name appears in two of them.
        const std::size_t framesBefore = cache.frameCount();
        ASSERT_TRUE(cache.addSheet(plist));
        EXPECT_TRUE(cache.hasSheet(plist));
        // A good sheet must log nothing. gtest builds the message only on failure, so front()
        // isn't called on an empty list.
        EXPECT_TRUE(lines_.empty()) << lines_.front();

        const std::string text = readBytes(std::string(TEST_ASSETS) + "/images/" + plist);
        std::size_t framesInFile = 0;
        const std::regex frameName("<key>([a-z_0-9]+\\.png)</key>\\s*<dict>");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), frameName);
             it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            SCOPED_TRACE(name);
            ++framesInFile;
            SpriteFrame* frame = cache.frame(name);
            ASSERT_NE(frame, nullptr);
            const Rect rect = rectInFile(text, name);
            ASSERT_GT(rect.size.width, 0);
            expectRect(frame->pixelRect(), rect);
            EXPECT_EQ(frame->pointSize(),
                      Size(rect.size.width / kContentScale, rect.size.height / kContentScale));
            ASSERT_NE(frame->texture(), nullptr);
            EXPECT_EQ(frame->texture()->name(), textureName);
        }
        EXPECT_GT(framesInFile, 0u);
        EXPECT_EQ(cache.frameCount(), framesBefore + framesInFile);

        // Adding it again changes nothing.
        EXPECT_TRUE(cache.addSheet(plist));
        EXPECT_EQ(cache.frameCount(), framesBefore + framesInFile);
    }
    EXPECT_EQ(TextureCache::shared().count(), 4u);
}

TEST_F(SpriteFrameTest, RemoveSheetRemovesOnlyThatSheetsFrames) {
    useWrittenFiles();
    writeTexture();
    writeFile("a.plist",
              sheetXml(kTexture, {{"only_a.png", "{{0,0},{8,8}}"}, {"shared.png", "{{0,0},{16,16}}"}}));
    writeFile("b.plist",
              sheetXml(kTexture, {{"only_b.png", "{{8,0},{8,8}}"}, {"shared.png", "{{8,8},{32,16}}"}}));
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addSheet(kOtherRealSheet));
    const std::size_t realFrames = cache.frameCount();
    ASSERT_TRUE(cache.addSheet("a.plist"));
    ASSERT_TRUE(cache.addSheet("b.plist"));
    // Four entries were written but shared.png appears in both sheets, so the count grows by 3.
    EXPECT_EQ(cache.frameCount(), realFrames + 3);
    // The later sheet's frame of a shared name is the one kept.
    expectRect(cache.frame("shared.png")->pixelRect(), Rect(8, 8, 32, 16));
    EXPECT_EQ(cache.frame("only_b.png")->pointSize(), Size(4, 4));
    Sprite* keeper = Sprite::createWithFrameName("only_a.png");

    // The frame kept as shared.png came from b.plist, so only_a.png is the one frame that may go
    // here and the count drops to realFrames + 2.
    cache.removeSheet("a.plist");
    EXPECT_FALSE(cache.hasSheet("a.plist"));
    EXPECT_EQ(cache.frame("only_a.png"), nullptr);
    ASSERT_NE(cache.frame("shared.png"), nullptr);
    expectRect(cache.frame("shared.png")->pixelRect(), Rect(8, 8, 32, 16));
    EXPECT_NE(cache.frame("only_b.png"), nullptr);
    EXPECT_EQ(cache.frameCount(), realFrames + 2);

    // Removing b.plist takes shared.png with it; the frame a.plist once gave under that name
    // doesn't come back.
    cache.removeSheet("b.plist");
    EXPECT_EQ(cache.frame("shared.png"), nullptr);
    EXPECT_EQ(cache.frameCount(), realFrames);
    EXPECT_TRUE(cache.hasSheet(kOtherRealSheet));

    // A sprite keeps its frame after the sheet is gone.
    DrawList list;
    keeper->visit(list, Transform::identity());
    EXPECT_EQ(list.quadCount(), 1u);
}

TEST_F(SpriteFrameTest, TextureCacheKeepsTexturesByNameUntilRemoved) {
    TextureCache& cache = TextureCache::shared();
    Texture* texture = cache.texture("main_gameimage.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(cache.contains("main_gameimage.png"));
    EXPECT_EQ(cache.texture("main_gameimage.png"), texture);
    ASSERT_NE(cache.texture("title_gameimage.png"), nullptr);
    EXPECT_EQ(cache.count(), 2u);
    Ref<SpriteFrame> user(SpriteFrame::create(texture, Rect(0, 0, 4, 4)));

    cache.remove("main_gameimage.png");
    EXPECT_FALSE(cache.contains("main_gameimage.png"));
    EXPECT_TRUE(cache.contains("title_gameimage.png"));
    EXPECT_EQ(cache.count(), 1u);
    // A frame still drawing from the removed texture keeps it whole.
    EXPECT_EQ(user->texture()->name(), "main_gameimage.png");
    EXPECT_GT(user->texture()->pixelWidth(), 0);
    Texture* reloaded = cache.texture("main_gameimage.png");
    ASSERT_NE(reloaded, nullptr);
    // The old texture is still alive through user, so the new one can't have been given the same
    // address, and different pointers prove that the texture was made again.
    EXPECT_NE(reloaded, texture);
}

TEST_F(SpriteFrameTest, MissingOrMalformedTextureIsLoggedByNameAndGivesNull) {
    useWrittenFiles();
    writeFile("garbage.png", "this is not a picture");
    const std::string png = readBytes(std::string(TEST_ASSETS) + "/images/help_gameimage.png");
    writeFile("truncated.png", png.substr(0, png.size() / 8));
    for (const char* name : {"absent.png", "garbage.png", "truncated.png"}) {
        SCOPED_TRACE(name);
        lines_.clear();
        EXPECT_EQ(TextureCache::shared().texture(name), nullptr);
        EXPECT_TRUE(logged(name));
        EXPECT_FALSE(TextureCache::shared().contains(name));
    }
    EXPECT_EQ(TextureCache::shared().count(), 0u);
}

// A PNG's signature and IHDR chunk, declaring the size, with no pixel data behind them.
std::string pngHeader(uint32_t width, uint32_t height) {
    // The length is given because the literal holds zero bytes, at the first of which it would
    // otherwise end. The 16 bytes are the 8-byte signature, the chunk length 13 and the chunk's
    // name.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the high byte first, so 8193, or 0x2001, becomes 00 00 20 01.
    for (uint32_t side : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((side >> shift) & 0xff);
    // 8-bit RGBA, then a checksum the size check never reads.
    bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return bytes;
}

TEST_F(SpriteFrameTest, ImagesDeclaringMoreThanTheLargestSideAreRefusedUndecoded) {
    useWrittenFiles();
    struct Case {
        const char* file;
        uint32_t width, height;
    };
    // The first two exceed the limit on one side only, so width and height must each be checked.
    // At 4 bytes a pixel, 65535 by 65535 needs about 17 billion bytes, more than 32 bits can
    // count, and 0x80000000 is negative when read as a signed 32-bit number.
    const Case cases[] = {
        {"side_8193.png", 8193, 1},          {"tall_8193.png", 1, 8193},
        {"huge_30000.png", 30000, 30000},    {"huge_65535.png", 65535, 65535},
        {"huge_100000.png", 100000, 100000}, {"huge_2p31.png", 0x80000000u, 0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file, pngHeader(c.width, c.height));
        lines_.clear();
        EXPECT_EQ(TextureCache::shared().texture(c.file), nullptr);
        EXPECT_TRUE(logged(c.file));
        EXPECT_TRUE(logged("more than 8192 on a side"));
    }
    // At the largest side the header passes and the decoder finds no pixels.
    writeFile("side_8192.png", pngHeader(8192, 1));
    lines_.clear();
    EXPECT_EQ(TextureCache::shared().texture("side_8192.png"), nullptr);
    EXPECT_TRUE(logged("side_8192.png"));
    EXPECT_FALSE(logged("more than 8192"));
    EXPECT_EQ(TextureCache::shared().count(), 0u);
}

struct BadSheet {
    const char* file;
    std::string content;   // empty: the file is not written
    const char* alsoNamed; // a second name the log line gives, or null
};

// Every sheet in the list must fail as a whole: false from addSheet(), a log line naming it, and
// the frame count unchanged. The real sheet loaded first gives the count that has to survive every
// case.
TEST_F(SpriteFrameTest, BadSheetIsLoggedByNameAndLeavesTheCacheUsable) {
    useWrittenFiles();
    writeTexture();
    writeFile("garbage.png", "this is not a picture");
    writeFile("huge.png", pngHeader(30000, 30000));
    // A valid frame, listed ahead of the bad one in several sheets. It must not be found
    // afterwards, so a sheet is taken entirely or not at all.
    const FrameEntry inside{"inside_bad.png", "{{0,0},{8,8}}"};
    // In outside.plist the frame wide.png reaches x = 40 + 32 = 72 on a texture 64 wide, while its
    // height of 32 fits exactly. left.png starts one pixel before the edge, and odd.png has three
    // numbers instead of four.
    const BadSheet sheets[] = {
        {"missing.plist", "", nullptr},
        {"broken.plist", "<plist><dict><key>frames</key><dict><key>x.png</key><dict>", nullptr},
        {"not_a_sheet.plist", "<plist><dict><key>other</key><string>x</string></dict></plist>", nullptr},
        {"no_texture.plist", sheetXml("absent.png", {inside}), "absent.png"},
        {"garbage_texture.plist", sheetXml("garbage.png", {inside}), "garbage.png"},
        {"huge_texture.plist", sheetXml("huge.png", {inside}), "huge.png"},
        {"outside.plist", sheetXml(kTexture, {inside, {"wide.png", "{{40,0},{32,32}}"}}), "wide.png"},
        {"negative.plist", sheetXml(kTexture, {inside, {"left.png", "{{-1,0},{8,8}}"}}), "left.png"},
        {"bad_rect.plist", sheetXml(kTexture, {inside, {"odd.png", "{{1,2},{3}"}}), "odd.png"},
    };
    SpriteFrameCache& cache = SpriteFrameCache::shared();
    ASSERT_TRUE(cache.addSheet(kRealSheet));
    const std::size_t realFrames = cache.frameCount();
    for (const BadSheet& sheet : sheets) {
        SCOPED_TRACE(sheet.file);
        if (!sheet.content.empty()) writeFile(sheet.file, sheet.content);
        lines_.clear();
        EXPECT_FALSE(cache.addSheet(sheet.file));
        EXPECT_TRUE(logged(sheet.file));
        if (sheet.alsoNamed) {
            EXPECT_TRUE(logged(sheet.alsoNamed));
        }
        EXPECT_FALSE(cache.hasSheet(sheet.file));
        // A texture loaded for a sheet that is then turned down is not kept.
        EXPECT_FALSE(TextureCache::shared().contains(kTexture));
        EXPECT_EQ(cache.frame(inside.name), nullptr);
        EXPECT_EQ(cache.frameCount(), realFrames);
        // Removing what never loaded is harmless.
        cache.removeSheet(sheet.file);
        EXPECT_EQ(cache.frameCount(), realFrames);
    }
    writeFile("good.plist", sheetXml(kTexture, {inside}));
    EXPECT_TRUE(cache.addSheet("good.plist"));
    EXPECT_NE(cache.frame(inside.name), nullptr);
    // A texture that a loaded sheet uses stays when another sheet on it is turned down.
    EXPECT_FALSE(cache.addSheet("outside.plist"));
    EXPECT_TRUE(TextureCache::shared().contains(kTexture));
}

TEST_F(SpriteFrameTest, SpriteFromAFrameDrawsItsRectAtPointSize) {
    ASSERT_TRUE(SpriteFrameCache::shared().addSheet(kRealSheet));
    const std::string name = "main_btn_l.png";
    SpriteFrame* frame = SpriteFrameCache::shared().frame(name);
    ASSERT_NE(frame, nullptr);
    Sprite* sprite = Sprite::createWithFrameName(name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->frame(), frame);
    // The sprite takes its content size from the frame, in points. A frame of 40 by 20 points at
    // (100, 200) would have its top-left corner at (80, 210) and its bottom-right at (120, 190).
    const Size size = frame->pointSize();
    EXPECT_EQ(sprite->contentSize(), size);
    sprite->setPosition(100, 200);

    DrawList list;
    sprite->visit(list, Transform::identity());
    ASSERT_EQ(list.quadCount(), 1u);
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture, frame->texture());
    // Corners TL, TR, BL, BR around the middle; the top-left corner takes the rect's origin.
    const Vertex& topLeft = list.vertices()[0];
    const Vertex& bottomRight = list.vertices()[3];
    EXPECT_FLOAT_EQ(topLeft.position.x, 100 - size.width / 2);
    EXPECT_FLOAT_EQ(topLeft.position.y, 200 + size.height / 2);
    EXPECT_FLOAT_EQ(bottomRight.position.x, 100 + size.width / 2);
    EXPECT_FLOAT_EQ(bottomRight.position.y, 200 - size.height / 2);
    // Texture coordinates are pixel positions divided by the texture's size. They grow downwards
    // while positions grow upwards, so the top corner gets the smaller v.
    const Rect px = frame->pixelRect();
    const float w = static_cast<float>(frame->texture()->pixelWidth());
    const float h = static_cast<float>(frame->texture()->pixelHeight());
    EXPECT_FLOAT_EQ(topLeft.uv.x, px.minX() / w);
    EXPECT_FLOAT_EQ(topLeft.uv.y, px.minY() / h);
    EXPECT_FLOAT_EQ(bottomRight.uv.x, px.maxX() / w);
    EXPECT_FLOAT_EQ(bottomRight.uv.y, px.maxY() / h);
}

TEST_F(SpriteFrameTest, ASpriteIsLeftOutOnlyWhenItsTurnedQuadLiesWhollyOffTheVisibleArea) {
    ASSERT_TRUE(SpriteFrameCache::shared().addSheet(kRealSheet));
    Sprite* sprite = Sprite::createWithFrameName("main_btn_l.png");
    ASSERT_NE(sprite, nullptr);
    // The placements below are worked out from this size. After a quarter turn the sprite reaches
    // height / 2 sideways from its middle, so from x = -width / 2 it gets to (height - width) / 2,
    // which is inside the area only when positive.
    const Size size = sprite->contentSize();
    auto drawnAt = [&](Vec2 position, float rotation) {
        sprite->setPosition(position);
        sprite->setRotation(rotation);
        DrawList list;
        list.setVisibleArea(Rect(0, 0, 100, 100));
        sprite->visit(list, Transform::identity());
        return list.quadCount();
    };
    // Its middle half a width left of the area: the right edge touches it from outside.
    EXPECT_EQ(drawnAt(Vec2(-size.width / 2, 50), 0), 0u);
    EXPECT_EQ(drawnAt(Vec2(-size.width / 2 + 1, 50), 0), 1u);
    // Turned a quarter, the same place reaches in if the sprite is taller than it is wide.
    EXPECT_EQ(drawnAt(Vec2(-size.width / 2, 50), 90), size.height > size.width ? 1u : 0u);
    // The bottom edge lies exactly on the area's top at y = 100, and touching doesn't count as
    // reaching in.
    EXPECT_EQ(drawnAt(Vec2(50, 100 + size.height / 2), 0), 0u);
    EXPECT_EQ(drawnAt(Vec2(50, 50), 45), 1u);
}

TEST_F(SpriteFrameTest, ASpriteWithALesserContentBoxIsStillDrawnWhereItsQuadReaches) {
    ASSERT_TRUE(SpriteFrameCache::shared().addSheet(kRealSheet));
    Sprite* sprite = Sprite::createWithFrameName("main_btn_l.png");
    ASSERT_NE(sprite, nullptr);
    const Size frameSize = sprite->contentSize();
    // A still group whose content boxes all lie left of the area; the sprite's quad, anchored
    // at its left edge, reaches into it.
    Node* root = Node::create();
    Node* group = Node::create();
    sprite->setAnchorPoint(Vec2(0, 0));
    // For a frame 40 points wide the sprite sits at x = -20: this box ends at -19, but the quad,
    // which keeps the frame's size, runs on to 20. A test of the content box alone would leave the
    // sprite out.
    sprite->setContentSize(Size(1, 1));
    sprite->setPosition(-frameSize.width / 2, 50);
    group->addChild(sprite);
    root->addChild(group);
    // Nothing moves between the visits, so the later ones must come to the same answer as the
    // first, even if something worked out on the first is used again.
    for (int frame = 0; frame < 3; ++frame) {
        DrawList list;
        list.setVisibleArea(Rect(0, 0, 100, 100));
        root->visit(list, Transform::identity());
        EXPECT_EQ(list.quadCount(), 1u) << "frame " << frame;
    }
}

TEST_F(SpriteFrameTest, MissingFrameIsLoggedAndGivesAnEmptySpriteThatDrawsNothing) {
    ASSERT_TRUE(SpriteFrameCache::shared().addSheet(kRealSheet));
    Scene* scene = startScene();
    Sprite* missing = Sprite::createWithFrameName("no_such_frame.png");
    // The call gives an empty sprite and not null, so callers can go on to add it to a scene and
    // give it children.
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(logged("no_such_frame.png"));
    EXPECT_EQ(missing->frame(), nullptr);
    EXPECT_EQ(missing->contentSize(), Size());
    scene->addChild(missing);
    // Two sprites without a frame and one with a real one: an empty sprite adds no quad itself but
    // must still pass the visit on to its children.
    missing->addChild(Sprite::create());
    missing->addChild(Sprite::createWithFrameName("main_btn_r.png"));
    runFrames(2);
    // Only the real frame below the empty sprites is drawn.
    EXPECT_EQ(runner().drawList().quadCount(), 1u);
}

} // namespace
} // namespace spoke
