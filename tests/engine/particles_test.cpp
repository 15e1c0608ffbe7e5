/*
 * Loads particle systems from XML property-list descriptions, steps them in frames of 1/60 s and
 * checks their counts, their drawn quads and the log. A test writes a description into a scratch
 * folder, or takes one from the regression folder, passes its path to createFromFile, calls update
 * and then reads the counts or draws into a DrawList. Tests of faulty input install a capturing
 * log sink before they load. Expected totals are rate times elapsed time, often with a tolerance
 * of one, since summed float frame times can push an emission over a frame edge.
 */
#include "base/Log.h"
#include "case_name.h"
#include "render/DrawList.h"
#include "scene/ParticleSystem.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace spoke {
namespace {

constexpr float kFrame = 1.0f / 60;

// Writes a description with the given extra keys (already XML) and returns its full path. The
// folder lasts the whole run; the file is named after the running test too.
std::string writeDescription(const std::string& name, const std::string& keys) {
    static const scratch::ScratchFolder folder("descriptions");
    // The running test supplies the prefix. current_test_info() is null outside a test, so this
    // must be called from a test body.
    const std::string path = folder.file(
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + name);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller can open the path.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                        << keys << "</dict>\n</plist>\n";
    return path;
}

// Ten particles a second that live half a second each give about 10 x 0.5 = 5 alive at once, well
// under maxParticles, and about 10 in total over the one-second duration.
const std::string kBurst = "<key>duration</key><real>1</real>\n"
                           "<key>emissionRate</key><real>10</real>\n"
                           "<key>maxParticles</key><integer>50</integer>\n"
                           "<key>lifespan</key><real>0.5</real>\n"
                           "<key>speed</key><real>100</real>\n"
                           "<key>angleVariance</key><real>30</real>\n"
                           "<key>startSize</key><real>10</real>\n";

// Returns one corner per particle: each quad has four consecutive vertices, so every fourth vertex
// starts a new quad. The list is fresh, so it holds nothing but this system's quads.
std::vector<Vec2> firstCorners(ParticleSystem* system, const Transform& world) {
    DrawList list;
    system->draw(list, world);
    std::vector<Vec2> corners;
    for (std::size_t i = 0; i < list.vertices().size(); i += 4)
        corners.push_back(list.vertices()[i].position);
    return corners;
}

TEST(ParticleSystemTest, EmitsAtItsRateForItsDurationAndParticlesDie) {
    Ref<ParticleSystem> system(ParticleSystem::createFromFile(writeDescription("burst.plist", kBurst)));
    ASSERT_TRUE(system);
    std::size_t peak = 0;
    int frame = 0;
    for (; frame < 60; ++frame) {
        system->update(kFrame);
        peak = std::max(peak, system->liveParticleCount());
    }
    EXPECT_NEAR(static_cast<double>(system->emittedParticleCount()), 10, 1);
    EXPECT_GE(peak, 4u);
    EXPECT_LE(peak, 6u);
    // 63 frames are 1.05 s, just past the duration, which leaves room for rounding in the summed
    // frame times.
    for (; frame < 63; ++frame)
        system->update(kFrame);
    EXPECT_FALSE(system->isEmitting());
    // The last particle is born at about 1 s and lives 0.5 s, so by 93 frames none is left.
    for (; frame < 93; ++frame)
        system->update(kFrame); // 1.55 s
    EXPECT_EQ(system->liveParticleCount(), 0u);
    EXPECT_NEAR(static_cast<double>(system->emittedParticleCount()), 10, 1);

    system->reset();
    EXPECT_TRUE(system->isEmitting());
    // At 10 a second, 0.35 s holds three whole emissions, here made in a single step. The exact 3
    // also shows that reset() took the earlier total of about 10 back to zero.
    system->update(0.35f);
    EXPECT_EQ(system->emittedParticleCount(), 3u);
}

TEST(ParticleSystemTest, SameDescriptionGivesTheSameParticles) {
    const std::string path = writeDescription("burst.plist", kBurst);
    Ref<ParticleSystem> a(ParticleSystem::createFromFile(path));
    Ref<ParticleSystem> b(ParticleSystem::createFromFile(path));
    for (int i = 0; i < 30; ++i) {
        a->update(kFrame);
        b->update(kFrame);
    }
    // Two empty corner lists would compare equal and prove nothing.
    ASSERT_GT(a->liveParticleCount(), 0u);
    // The corners are compared exactly. The description has an angle variance, so equality means
    // that both systems vary their particles in the same way.
    EXPECT_EQ(firstCorners(a.get(), Transform::identity()), firstCorners(b.get(), Transform::identity()));
}

TEST(ParticleSystemTest, MovingTheEmitterLeavesLiveParticlesInPlace) {
    Ref<ParticleSystem> system(ParticleSystem::createFromFile(writeDescription("burst.plist", kBurst)));
    system->setPosition(100, 100);
    // Ten frames are 0.167 s: past the first emission, due at 0.1 s, and short of the second at
    // 0.2 s. The check below also guarantees that before[0] exists.
    for (int i = 0; i < 10; ++i)
        system->update(kFrame);
    ASSERT_EQ(system->liveParticleCount(), 1u);
    // The world transform a parent at the origin would hand down: the emitter's own placement.
    auto world = [&] { return system->nodeToParentTransform(); };
    const std::vector<Vec2> before = firstCorners(system.get(), world());
    system->setPosition(300, 50);
    // The emitter has moved by (200, -50) and so has the transform passed in, so equal corners
    // mean that the system made up for the move.
    EXPECT_EQ(firstCorners(system.get(), world()), before);
    // The particle started at the old emitter position and is moving away from it.
    EXPECT_NEAR(before[0].x, 100, 30);
    EXPECT_GT(before[0].y, 100);
}

TEST(ParticleSystemTest, AllParticlesDrawInOneBatch) {
    Ref<ParticleSystem> system(ParticleSystem::createFromFile(writeDescription("burst.plist", kBurst)));
    for (int i = 0; i < 30; ++i)
        system->update(kFrame);
    DrawList list;
    system->draw(list, Transform::identity());
    EXPECT_GT(list.quadCount(), 1u);
    EXPECT_EQ(list.batches().size(), 1u);
}

TEST(ParticleSystemTest, KeepsToMaxParticles) {
    // A duration of -1 keeps the emitter running, as the last check shows after 2 s. About 2000
    // particles fall due in that time and none reaches its 5 s lifespan, so the count stays at the
    // cap of 7.
    const std::string keys = "<key>duration</key><real>-1</real>\n"
                             "<key>emissionRate</key><real>1000</real>\n"
                             "<key>maxParticles</key><integer>7</integer>\n"
                             "<key>lifespan</key><real>5</real>\n";
    Ref<ParticleSystem> system(ParticleSystem::createFromFile(writeDescription("flood.plist", keys)));
    for (int i = 0; i < 120; ++i)
        system->update(kFrame);
    EXPECT_EQ(system->liveParticleCount(), 7u);
    EXPECT_TRUE(system->isEmitting());
}

// Descriptions in tests/regressions/particle: each once hung the game or let a number that is
// not one through without a word.
std::vector<std::string> regressionDescriptions() {
    // Directory order is unspecified, so the names are sorted to keep the test order stable.
    // GoogleTest calls this while it registers tests; if the folder does not exist,
    // directory_iterator throws before a test has run.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PARTICLE_REGRESSIONS))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ParticleRegressionTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ParticleRegressionTest, RunsWithinTheLimitWithFiniteParticlesAndSaysWhatIsWrong) {
    const std::string path = std::string(PARTICLE_REGRESSIONS) + "/" + GetParam();
    std::vector<std::string> lines;
    setLogSink([&](const std::string&, LogPriority, const std::string& text) { lines.push_back(text); });
    Ref<ParticleSystem> system(ParticleSystem::createFromFile(path));
    // The sink refers to the local lines, so it is removed before the assertion below can leave
    // the test. Only messages from loading are collected.
    setLogSink(nullptr);
    ASSERT_TRUE(system);
    for (int i = 0; i < 60; ++i)
        system->update(kFrame);
    system->update(1.0e9f); // a frame after a long stall
    EXPECT_LE(system->liveParticleCount(), 10000u);
    DrawList list;
    system->draw(list, Transform::identity());
    for (const Vertex& v : list.vertices())
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
    // One message that contains the full path is enough; the others may say anything.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(path) != std::string::npos;
    })) << (lines.empty() ? "nothing logged" : lines[0]);
}

INSTANTIATE_TEST_SUITE_P(Regressions, ParticleRegressionTest, ::testing::ValuesIn(regressionDescriptions()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // generated name, so the file name goes through caseNameOf.
                             return caseNameOf(info.param);
                         });

// A number that is not one, or lies outside what its key can mean, keeps the default, as does a
// key the system cannot take; the log names the key and the file.
TEST(ParticleSystemTest, ANumberOutOfItsRangeKeepsTheDefaultAndIsLogged) {
    struct Case {
        const char* what;
        std::string keys;
        std::size_t emittedInOneSecond; // at the default rate of 10 a second, or at 30
    };
    // A valid rate ahead of the faulty key. Getting 30 emissions rather than the default 10 shows
    // that refusing one key leaves the others in force.
    const std::string rate30 = "<key>emissionRate</key><real>30</real>\n";
    const std::vector<Case> cases = {
        {"rate too high", "<key>emissionRate</key><real>1e39</real>\n", 10},
        {"rate negative", "<key>emissionRate</key><integer>-4</integer>\n", 10},
        {"rate not a number", "<key>emissionRate</key><real>lots</real>\n", 10},
        {"rate NaN", "<key>emissionRate</key><real>NaN</real>\n", 10},
        {"colour above 1", rate30 + "<key>startColorRed</key><real>2</real>\n", 30},
        {"lifespan infinite", rate30 + "<key>lifespan</key><real>inf</real>\n", 30},
        {"more than the particle limit", rate30 + "<key>maxParticles</key><integer>20000</integer>\n", 30},
        {"end size below keep-the-start-size", rate30 + "<key>endSize</key><real>-2</real>\n", 30},
        {"a number key given as text", rate30 + "<key>maxParticles</key><string>150</string>\n", 30},
        {"a key the system does not know", rate30 + "<key>spin</key><real>3</real>\n", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        setLogSink([&](const std::string&, LogPriority, const std::string& text) { lines.push_back(text); });
        const std::string path = writeDescription("range.plist", c.keys);
        Ref<ParticleSystem> system(ParticleSystem::createFromFile(path));
        setLogSink(nullptr);
        ASSERT_TRUE(system);
        // The refused key is reported once, and the valid rate beside it not at all.
        ASSERT_EQ(lines.size(), 1u);
        // The faulty key is the last one in each row, so rfind reaches it. In the infinite
        // lifespan row the text after the last opening tag starts with "lifespan", and cutting at
        // the next angle bracket leaves just that word.
        const std::string key = c.keys.substr(c.keys.rfind("<key>") + 5);
        EXPECT_NE(lines[0].find(key.substr(0, key.find('<'))), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        for (int i = 0; i < 60; ++i)
            system->update(kFrame);
        EXPECT_NEAR(static_cast<double>(system->emittedParticleCount()), c.emittedInOneSecond, 1);
    }
}

TEST(ParticleSystemTest, OneLongFrameAtTheHighestRateStopsAtTheParticleLimit) {
    const std::string keys = "<key>emissionRate</key><real>1000000</real>\n"
                             "<key>maxParticles</key><integer>10000</integer>\n"
                             "<key>lifespan</key><real>86400</real>\n";
    Ref<ParticleSystem> system(ParticleSystem::createFromFile(writeDescription("most.plist", keys)));
    system->update(1.0e9f);
    EXPECT_EQ(system->liveParticleCount(), 10000u);
    // The system is already full and this step is tiny beside the one-day lifespan, so nothing
    // more may be emitted and the total stays equal to the number alive.
    system->update(kFrame);
    EXPECT_EQ(system->emittedParticleCount(), 10000u);
}

TEST(ParticleSystemTest, MissingOrMalformedDescriptionEmitsNothing) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string&, LogPriority, const std::string& text) { lines.push_back(text); });
    const scratch::ScratchFolder folder;
    const std::string broken = folder.file("broken.plist");
    // The dict and plist elements are never closed, so this file exists but is not well-formed
    // XML.
    std::ofstream(broken) << "<plist><dict><key>duration</key><real>1</real>";
    for (const std::string& name : {std::string("particle/no_such.plist"), broken}) {
        SCOPED_TRACE(name);
        // A message about the previous name must not count for this one.
        lines.clear();
        Ref<ParticleSystem> system(ParticleSystem::createFromFile(name));
        // A failed load still yields an object, one that can be updated and drawn but stays idle.
        ASSERT_TRUE(system);
        for (int i = 0; i < 60; ++i)
            system->update(kFrame);
        EXPECT_FALSE(system->isEmitting());
        EXPECT_EQ(system->liveParticleCount(), 0u);
        DrawList list;
        system->draw(list, Transform::identity());
        EXPECT_EQ(list.quadCount(), 0u);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(name) != std::string::npos; }));
    }
    setLogSink(nullptr);
}

} // namespace
} // namespace spoke
