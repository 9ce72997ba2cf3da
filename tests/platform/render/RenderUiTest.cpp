// The UI pass drawing real frames offscreen: images, sprites, sliders, button labels, the minimap,
// canvas scaling; and touch and gamepad events reaching the input through the window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/input/InputSystem.h"
#include "platform/packages/minimap/MapIcon.h"
#include "platform/packages/minimap/Minimap.h"
#include "platform/packages/minimap/MinimapSystem.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlayBatch.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ModelPreview.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/VirtualButton.h"
#include "support/CountingAllocator.h"
#include "support/TestWorld.h"

using namespace ib;

namespace {

using Pixel = std::array<uint8_t, 4>;
constexpr Color kSky{0.2f, 0.2f, 0.2f, 1};

// Compares red, green and blue and ignores alpha. The tolerance is in steps of 0..255 for each
// channel: kSky's 0.2 is 51, so 39 to 63 passes by default.
bool Close(const Pixel& p, const Color& c, int tolerance = 12) {
    const float want[3] = {c.r * 255, c.g * 255, c.b * 255};
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(static_cast<float>(p[i]) - want[i]) > static_cast<float>(tolerance)) return false;
    return true;
}

// Keeps the GL driver loaded across windows (see RenderGlTest.cpp).
void KeepGlDriverLoaded() {
    // The static initialiser runs once per process. SDL counts initialisations of a subsystem, so
    // this extra one, which is never given back, keeps video up when a window releases its own.
    static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)kept;
}

// A window of a given size, a world with a renderer, and one canvas authored at that size.
class UiFrame {
public:
    bool Open(int width, int height, bool gles, std::string& why) {
        // Has to come before the window starts SDL video, which is when the driver is picked. The
        // final 0 leaves a driver already set in the environment in place.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        // Without high DPI scaling a window unit is a pixel, so the sizes and offsets given to
        // elements can be used as pixel coordinates by the tests.
        o.highDpi = false;
        o.vsync = false;
        o.targetFps = 0;
        o.gles = gles;
        try {
            // Failing to open a window is reported through `why` and false, which the callers turn
            // into a skipped test. The world and the raw pointers below are still null then.
            window = std::make_unique<Window>(o);
        } catch (const WindowError& e) {
            why = e.what();
            return false;
        }
        KeepGlDriverLoaded();
        // The world and its renderer come after the window, since the renderer works in the GL
        // context that the window brings.
        t = std::make_unique<test::TestWorld>();
        renderer = &t->world.AddService(std::make_unique<Renderer>());
        auto& sky = t->Create("Sky").AddComponent<Atmosphere>();
        // One flat colour from top to bottom and no fog, so a pixel on which nothing was drawn can
        // be compared with kSky wherever it lies.
        sky.skyTop = sky.skyHorizon = sky.skyBottom = kSky;
        sky.fog = false;
        canvasEntity = &t->Create("UI");
        canvas = &canvasEntity->AddComponent<Canvas>();
        // With the reference equal to the window's size the canvas scale is 1. RenderUiScaling
        // overrides this to test other scales.
        canvas->referenceResolution = {static_cast<float>(width), static_cast<float>(height)};
        window->Attach(&t->world);
        return true;
    }
    ~UiFrame() {
        // The window lets go of the world before the world is destroyed. It is null here when Open
        // failed.
        if (window) window->Attach(nullptr);
        t.reset();  // GL objects go before the context
        window.reset();
    }
    // A UI element centred at `offset` from the canvas centre with `size` [reference pixels].
    Entity& Element(const char* name, Vec2 size, Vec2 offset = {0, 0}, Entity* parent = nullptr) {
        // Without a parent the element goes under the canvas. Anchors and pivot keep their
        // defaults, which is what makes `offset` count from the centre.
        Entity& e = t->Create(name, parent ? parent : canvasEntity);
        auto& r = e.AddComponent<UiRect>();
        r.sizeDelta = size;
        r.anchoredPosition = offset;
        return e;
    }
    // y counts up from the bottom of the window, as in Count and in the UI's own rects.
    Pixel At(int x, int y) const { return renderer->ReadPixel(x, y); }
    void Step(int frames = 1) { t->Step(1.0 / 60, frames); }
    // Pixels inside [x0, x1) × [y0, y1) that pass `test`.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) const {
        std::vector<uint8_t> rgba;
        renderer->ReadPixels(rgba);  // top row first
        int n = 0;
        // Clamped to the screen, so a rectangle that reaches past it counts its visible part and
        // never indexes outside the buffer.
        for (int y = std::max(y0, 0); y < std::min(y1, Screen::height()); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, Screen::width()); ++x) {
                // Turns y, counted from the bottom, into a row counted from the top. At 320×180
                // the pixel (10, 0) is in row 179, so its bytes start at (179 * 320 + 10) * 4 =
                // 229160.
                const size_t i =
                    (static_cast<size_t>(Screen::height() - 1 - y) * static_cast<size_t>(Screen::width()) +
                     static_cast<size_t>(x)) *
                    4;
                if (test({rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]})) ++n;
            }
        return n;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<test::TestWorld> t;
    // These three point at objects owned by the world in `t` and are valid only until it is reset.
    Renderer* renderer = nullptr;
    Entity* canvasEntity = nullptr;
    Canvas* canvas = nullptr;
};

// The allocations of one UI pass into `batch` after a warming one (scratch sized, glyphs cached),
// whose quad count goes to `warmQuads`.
size_t SteadyUiPassAllocations(UiFrame& f, OverlayBatch& batch, size_t* warmQuads = nullptr) {
    UiRenderer& ui = *UiRenderer::Of(*f.renderer);
    ui.DrawOverlay(f.t->world, batch, *f.renderer);
    if (warmQuads) *warmQuads = batch.quads().size();
    // The measured pass fills the same batch again, so it can come out at zero only if Clear
    // empties the quads but keeps their storage.
    batch.Clear();
    // Counting starts here, after the warming pass, so whatever that pass allocated is left out of
    // the result.
    test::AllocationCount count;
    ui.DrawOverlay(f.t->world, batch, *f.renderer);
    return static_cast<size_t>(count.sofar());
}

// The parameter picks the kind of context: true asks for GLES, false for desktop GL. Each test
// gets a fresh window and world of 320×180.
class RenderUi : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        std::string why;
        // A skip in SetUp keeps gtest from running the test's body, so the tests can use f_
        // without checking that it opened.
        if (!f_.Open(320, 180, GetParam(), why)) GTEST_SKIP() << "no GL context here: " << why;
    }
    UiFrame f_;
};

TEST_P(RenderUi, TheUiPassComesWithEveryRenderer) {
    UiRenderer* ui = UiRenderer::Of(*f_.renderer);
    ASSERT_NE(ui, nullptr);
    f_.Step();
    EXPECT_EQ(ui->canvasCount(), 1u);
    f_.canvasEntity->SetActive(false);
    // The count comes from the last UI pass, so a frame has to run before switching the canvas off
    // shows in it.
    f_.Step();
    EXPECT_EQ(ui->canvasCount(), 0u);
}

TEST_P(RenderUi, ButtonLabelDrawsTextColouredPixelsInsideTheButton) {
    Entity& play = f_.Element("Play", {200, 60});
    play.AddComponent<Image>().color = Color{0, 0, 1, 1};
    play.AddComponent<Button>();
    Entity& label = f_.t->Create("Label", &play);
    auto& text = label.AddComponent<Text>();
    text.text = "Play";
    text.color = Color{1, 1, 0, 1};
    text.fontSize = 32;
    text.alignment = TextAlignment::MiddleCenter;
    f_.Step();
    auto yellow = [](const Pixel& p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; };
    auto blue = [](const Pixel& p) { return p[2] > 200 && p[0] < 40 && p[1] < 40; };
    // The button spans 60..260 × 60..120; the label's glyphs sit in its middle.
    EXPECT_GT(f_.Count(60, 60, 260, 120, yellow), 150);
    // The button covers 200 × 60 = 12000 pixels, so 5000 leaves ample room for the glyphs and
    // their blended edges.
    EXPECT_GT(f_.Count(60, 60, 260, 120, blue), 5000);
    // Equal counts over the whole window and over the middle 120×40 box mean that no text pixel
    // lies outside that box.
    EXPECT_EQ(f_.Count(0, 0, 320, 180, yellow), f_.Count(100, 70, 220, 110, yellow));
    // Glyphs are cached: the same frame again rasterises nothing new.
    const size_t glyphs = UiRenderer::Of(*f_.renderer)->glyphs().glyphCount();
    // The glyph count is taken before this second frame of unchanged text; a lookup that missed
    // the cache would add glyphs and raise it.
    f_.Step();
    EXPECT_EQ(UiRenderer::Of(*f_.renderer)->glyphs().glyphCount(), glyphs);
    EXPECT_EQ(f_.t->Errors(), 0u);
}

// The glyph atlas uploads only the rows its new glyphs took, and text drawn from those rows shows.
TEST_P(RenderUi, NewGlyphsUploadOnlyTheirRows) {
    Entity& label = f_.Element("Label", {300, 100});
    auto& text = label.AddComponent<Text>();
    text.text = "a";
    text.color = Color{1, 1, 0, 1};
    text.fontSize = 16;
    text.alignment = TextAlignment::MiddleCenter;
    f_.Step();  // the atlas texture is made and filled
    GlyphAtlas& atlas = UiRenderer::Of(*f_.renderer)->glyphs();
    // The changed rows are a half-open range, so first equal to end means that nothing waits for
    // upload.
    EXPECT_EQ(atlas.changedRows().first, atlas.changedRows().end) << "everything uploaded";
    // Asking the atlas directly rasterises the glyph outside a frame, so its rows are still
    // waiting when the range is read. Through Step they would be uploaded before the test could
    // see them.
    const GlyphAtlas::Glyph& w = atlas.Get(U'W', 48);
    const GlyphAtlas::Rows rows = atlas.changedRows();
    // The upper bound allows two rows beyond the glyph's height. The two checks after it turn the
    // glyph's texture coordinates back into rows and make sure that the range covers all of them,
    // so it can be neither too wide nor too narrow.
    EXPECT_LE(rows.end - rows.first, static_cast<int>(w.size.y) + 2) << "the new glyph's rows only";
    EXPECT_LE(rows.first, static_cast<int>(w.uvMin.y * static_cast<float>(atlas.side())));
    EXPECT_GE(rows.end, static_cast<int>(w.uvMax.y * static_cast<float>(atlas.side())));
    text.text = "WWW";
    text.fontSize = 48;
    // This frame uploads the waiting rows and draws with them. Had the upload missed them, the
    // range could still be empty, which is why the yellow pixels are counted as well.
    f_.Step();
    EXPECT_EQ(atlas.changedRows().first, atlas.changedRows().end);
    auto yellow = [](const Pixel& p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; };
    EXPECT_GT(f_.Count(0, 0, 320, 180, yellow), 600) << "the glyphs drawn from the rows uploaded last";
}

TEST_P(RenderUi, ImageDrawsItsSpriteTinted) {
    // map_enemy.png: a white disc in a dark rim, transparent in the corners.
    Entity& icon = f_.Element("Icon", {100, 100});
    auto& image = icon.AddComponent<Image>();
    image.sprite = "map_enemy.png";
    f_.Step();
    EXPECT_TRUE(Close(f_.At(160, 90), Color::White())) << int(f_.At(160, 90)[0]);
    EXPECT_TRUE(Close(f_.At(113, 43), kSky));  // a corner of the rect: the sprite is clear there
    // The icon spans 110..210 × 40..140, so 38 pixels above the centre is near the top of the
    // disc, where the dark rim lies.
    const Pixel rim = f_.At(160, 90 + 38);
    EXPECT_LT(rim[0], 100);
    // Over the white disc a tint shows as the tint colour itself, so the centre can be compared
    // with plain green.
    image.color = Color{0, 1, 0, 1};
    f_.Step();
    EXPECT_TRUE(Close(f_.At(160, 90), Color::Green()));
}

TEST_P(RenderUi, SliderFillsItsFractionOfTheRect) {
    Entity& bar = f_.Element("Bar", {200, 20});  // x 60..260
    bar.AddComponent<Image>().color = Color{0, 1, 0, 1};
    auto& slider = bar.AddComponent<Slider>();
    for (float value : {0.5f, 0.25f, 1.0f}) {
        slider.SetValue(value);
        f_.Step();
        // The fill ends at the value's share of the 200 pixels: 0.25 gives 60 + 50 = 110, so the
        // probes at 107 and 113 fall on either side of the edge.
        const int edge = 60 + static_cast<int>(200 * value);
        EXPECT_TRUE(Close(f_.At(edge - 3, 90), Color::Green())) << value;
        // A full slider has no track left; its edge is the bar's right end at 260.
        if (value < 1) {
            const Pixel track = f_.At(edge + 3, 90);
            // The unfilled part is a darkened version of the bar's own green, so it is told apart
            // from the full green and also from the grey sky, whose red is 51.
            EXPECT_TRUE(track[1] > 40 && track[1] < 120 && track[0] < 20) << value << ": " << int(track[1]);
        }
        EXPECT_TRUE(Close(f_.At(edge + 3, 110), kSky)) << value;  // above the bar
    }
}

TEST_P(RenderUi, MinimapShowsIconsWhereTheyAreAroundTheTarget) {
    Entity& display = f_.Element("Map", {120, 120});  // 100..220 × 30..150
    auto& map = display.AddComponent<Minimap>();
    // The map shows 40 world units across, so an icon 10 units from the target is a quarter of the
    // map away.
    map.size = 40;
    MinimapSystem::Of(f_.t->world);
    Entity& player = f_.t->Create("Player");
    map.Follow(player);
    Entity& enemy = f_.t->Create("Enemy");
    enemy.transform().SetPosition({10, 0, 0});  // a quarter of the map east of the player
    auto& icon = enemy.AddComponent<MapIcon>();
    icon.color = Color::Red();
    f_.Step();
    const float ground = 120 - 2 * 2.4f;  // inside the map's edge
    // The usable width is 120 - 4.8 = 115.2 pixels, a quarter of it is 28.8, and 160 + 28.8 is cut
    // to column 188.
    const int x = static_cast<int>(160 + ground * 0.25f), y = 90;
    EXPECT_TRUE(Close(f_.At(x, y), Color::Red(), 30)) << int(f_.At(x, y)[0]);
    EXPECT_FALSE(Close(f_.At(160, 90), Color::Red(), 30));  // nothing on the player
    EXPECT_FALSE(Close(f_.At(140, 90), kSky));              // the map's ground
}

TEST_P(RenderUi, MinimapShowsTheSceneFromAboveNorthUp) {
    // The main camera looks at a yellow wall far from the map's ground.
    Entity& eye = f_.t->Create("Camera");
    // The main camera stands hundreds of units from the tiles, so red, green or blue inside the
    // map can only come from the map's own view.
    eye.transform().SetPosition({500, 0, -5});
    eye.AddComponent<Camera>();
    auto box = [&](const char* name, Vec3 at, Vec3 scale, Color c) {
        Entity& e = f_.t->Create(name);
        e.transform().SetPosition(at);
        e.transform().SetLocalScale(scale);
        e.AddComponent<MeshRenderer>().color = c;
    };
    box("Wall", {500, 0, 10}, {100, 100, 1}, Color{1, 1, 0, 1});
    Entity& player = f_.t->Create("Player");
    player.transform().SetPosition({30, 0, -20});
    // A tile 4 units wide is a tenth of the map, about 11 pixels, so a probe at its centre has
    // some 5 pixels to spare on each side.
    const Vec3 tile{4, 1, 4};
    box("Under", {30, -2, -20}, tile, Color::Red());       // right under the target
    box("East", {40, -2, -20}, tile, Color::Green());      // a quarter map east
    box("North", {30, -2, -10}, tile, Color{0, 0, 1, 1});  // a quarter map north

    Entity& display = f_.Element("Map", {120, 120});  // 100..220 × 30..150
    // The first frame runs with the map hidden, to record what the main view looks like without
    // it.
    display.SetActive(false);
    f_.Step();
    // Each point lies 3 pixels outside one side of the map's rect: left, right, below and above.
    const std::array<std::array<int, 2>, 4> outside{{{97, 90}, {223, 90}, {160, 27}, {160, 153}}};
    std::array<Pixel, 4> before{};
    for (size_t i = 0; i < outside.size(); ++i) before[i] = f_.At(outside[i][0], outside[i][1]);
    ASSERT_TRUE(Close(f_.At(160, 90), Color{1, 1, 0, 1}, 100)) << "the wall fills the main view";

    auto& map = display.AddComponent<Minimap>();
    map.size = 40;
    map.Follow(player);
    display.SetActive(true);
    f_.Step();
    const float quarter = (120 - 2 * 2.4f) * 0.25f;  // inside the map's edge
    struct Case {
        const char* what;
        float dx, dy;  // from the map's centre [quarters of the map]
        Color color;
    };
    for (const Case& c :
         {Case{"under the target", 0, 0, Color::Red()}, Case{"east, to the right", 1, 0, Color::Green()},
          Case{"north, up", 0, 1, Color{0, 0, 1, 1}}}) {
        const Pixel p = f_.At(static_cast<int>(160 + c.dx * quarter), static_cast<int>(90 + c.dy * quarter));
        EXPECT_TRUE(Close(p, c.color, 40))
            << c.what << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
    // A quarter map to the west there is no tile, so this point shows the map's own background,
    // which has to cover the yellow wall behind it.
    EXPECT_FALSE(Close(f_.At(160 - static_cast<int>(quarter), 90), Color{1, 1, 0, 1}, 100))
        << "the map hides the wall";
    // Compared exactly, without a tolerance: drawing the map's view must not change the main view
    // at all, neither by spilling over the rect nor by leaving its own drawing state behind.
    for (size_t i = 0; i < outside.size(); ++i)
        EXPECT_EQ(f_.At(outside[i][0], outside[i][1]), before[i])
            << "the main view outside the map, point " << i;
}

// The map's picture of the scene is drawn every few frames, not every frame; in between it follows
// the target, so the ground under the map never lags behind the icons.
TEST_P(RenderUi, MinimapRedrawsItsPictureEveryFewFramesAndFollowsTheTargetBetween) {
    Entity& eye = f_.t->Create("Camera");
    eye.transform().SetPosition({500, 0, -5});
    eye.AddComponent<Camera>();
    auto box = [&](const char* name, Vec3 at, Color c) -> MeshRenderer& {
        Entity& e = f_.t->Create(name);
        e.transform().SetPosition(at);
        e.transform().SetLocalScale({4, 1, 4});
        MeshRenderer& m = e.AddComponent<MeshRenderer>();
        m.color = c;
        return m;
    };
    MeshRenderer& under = box("Under", {30, -2, -20}, Color::Red());
    box("East", {40, -2, -20}, Color::Green());  // a quarter map east
    Entity& player = f_.t->Create("Player");
    player.transform().SetPosition({30, 0, -20});
    Entity& display = f_.Element("Map", {120, 120});  // 100..220 × 30..150, centre (160, 90)
    auto& map = display.AddComponent<Minimap>();
    map.size = 40;
    map.Follow(player);
    f_.Step();
    ASSERT_TRUE(Close(f_.At(160, 90), Color::Red(), 40));

    // The change is made in the scene alone, so blue under the map's centre later on proves that a
    // new picture was drawn.
    under.color = Color{0, 0, 1, 1};
    f_.Step();
    EXPECT_TRUE(Close(f_.At(160, 90), Color::Red(), 40)) << "the picture of a frame ago still shows";
    // A quarter map east: the green tile comes under the centre at once, without a new picture.
    player.transform().SetPosition({40, 0, -20});
    f_.Step();
    EXPECT_TRUE(Close(f_.At(160, 90), Color::Green(), 40)) << "the picture moves with the target";
    // Since the first picture there has been one frame for the colour and one for the move; with
    // these kRefreshFrames - 2 and the one after moving back that makes kRefreshFrames + 1. The
    // blue must be in the picture by then.
    f_.Step(Minimap::kRefreshFrames - 2);
    // Back over the first tile, since the centre would otherwise still show the green one and tell
    // nothing about the new colour.
    player.transform().SetPosition({30, 0, -20});
    f_.Step();
    EXPECT_TRUE(Close(f_.At(160, 90), Color{0, 0, 1, 1}, 40)) << "a new picture after a few frames";
}

TEST_P(RenderUi, SteadyFramesAllocateNothing) {
    // The scene mixes panels, text of two lines, a slider, a sprite, on-screen controls and a map
    // with an icon, so an allocation in the drawing of one of them shows up in the single count
    // below.
    Entity& play = f_.Element("Play", {120, 40}, {-80, 40});
    play.AddComponent<Image>().color = Color{0, 0, 1, 1};
    play.AddComponent<Button>();
    auto& text = f_.t->Create("Label", &play).AddComponent<Text>();
    text.text = "Play now\nor later";
    text.alignment = TextAlignment::MiddleCenter;
    Entity& bar = f_.Element("Bar", {100, 10}, {60, 60});
    bar.AddComponent<Image>().color = Color::Green();
    bar.AddComponent<Slider>().SetValue(0.3f);
    f_.Element("Star", {30, 30}, {0, -60}).AddComponent<Image>().sprite = "star_on.png";
    f_.Element("Stick", {80, 80}, {-110, -40}).AddComponent<Joystick>();
    f_.Element("Gun", {40, 40}, {110, -40}).AddComponent<VirtualButton>();
    Entity& mapEntity = f_.Element("Map", {50, 50}, {110, 40});
    auto& map = mapEntity.AddComponent<Minimap>();
    MinimapSystem::Of(f_.t->world);
    map.Follow(f_.t->Create("Player"));
    f_.t->Create("Enemy").AddComponent<MapIcon>();
    f_.t->Create("Glass").AddComponent<MeshRenderer>().color =
        Color{1, 1, 1, 0.5f};  // the map view orders it
    // A few whole frames first, so that what is made on first use, such as textures and views,
    // exists before the passes are measured.
    f_.Step(3);
    OverlayBatch batch;
    size_t quads = 0;
    EXPECT_EQ(SteadyUiPassAllocations(f_, batch, &quads), 0u);
    // The same number of quads as in the warming pass: a second pass that drew less could reach
    // zero allocations without proving anything.
    EXPECT_EQ(batch.quads().size(), quads);
    EXPECT_GT(quads, 20u);
}

TEST_P(RenderUi, PanelsSpritesTextAndControlsDrawInOneBatch) {
    // Interleaved, so drawing them with one texture each would take a draw per element.
    const char* sprites[] = {"star_on.png", "pause.png", "run.png", "map_enemy.png"};
    // Four columns with their centres at x = -120, -40, 40 and 120 from the canvas centre, each
    // with a panel, an icon and a label.
    for (int i = 0; i < 4; ++i) {
        const float x = -120 + 80 * static_cast<float>(i);
        f_.Element("Panel", {60, 40}, {x, 50}).AddComponent<Image>().color = Color{0, 0, 1, 1};
        f_.Element("Icon", {30, 30}, {x, 0}).AddComponent<Image>().sprite = sprites[i];
        auto& text = f_.Element("Label", {60, 20}, {x, -30}).AddComponent<Text>();
        text.text = "Go " + std::to_string(i);
        text.fontSize = 16;
    }
    f_.Element("Stick", {60, 60}, {-120, -60}).AddComponent<Joystick>();
    f_.Element("Gun", {40, 40}, {120, -60}).AddComponent<VirtualButton>();
    f_.Step(2);
    // A single draw call for all of them is possible only if plain panels, sprites, glyphs and
    // controls do not need a texture switch between them.
    EXPECT_EQ(f_.renderer->stats().overlayDrawCalls, 1);
    EXPECT_TRUE(Close(f_.At(160 - 120, 90 + 50), Color{0, 0, 1, 1})) << "the first panel";
    // A view drawn into its own texture (the map, drawn last here) takes a draw of its own.
    Entity& mapEntity = f_.Element("Map", {50, 50}, {0, 60});
    mapEntity.AddComponent<Minimap>().Follow(f_.t->Create("Player"));
    MinimapSystem::Of(f_.t->world);
    f_.Step(2);
    EXPECT_EQ(f_.renderer->stats().overlayDrawCalls, 2);
    EXPECT_EQ(f_.t->Errors(), 0u);
}

TEST_P(RenderUi, ModelPreviewShowsTheRealModelTurningInsideItsRect) {
    // A green floor fills the main view: the preview must show the model, not the scene.
    Entity& eye = f_.t->Create("Camera");
    eye.transform().SetPosition({0, 5, -5});
    eye.transform().LookAt({0, 0, 0});
    eye.AddComponent<Camera>();
    Entity& floor = f_.t->Create("Floor");
    // The plane reaches 5 units from its centre, so scaled by 50 it reaches 250. It has to fill
    // the whole main view, because the predicate below counts whatever is not green as model, the
    // sky included.
    floor.transform().SetLocalScale(Vec3(50, 1, 50));
    auto& ground = floor.AddComponent<MeshRenderer>();
    ground.mesh = "plane";
    ground.color = Color::Green();
    Entity& tile = f_.Element("Tile", {100, 100});  // 110..210 × 40..140
    auto& preview = tile.AddComponent<ModelPreview>();
    preview.model = "robot.glb";
    // In degrees per second: the single step of one second further down makes the quarter turn.
    preview.turnSpeed = 90;
    preview.resolution = 128;
    f_.Step();
    ASSERT_NE(preview.loaded(), nullptr);
    // The limit for green is low because the floor is lit and may come out much darker than its
    // colour.
    const auto green = [](const Pixel& p) { return p[1] > 60 && p[0] < 40 && p[2] < 40; };
    const auto model = [&](const Pixel& p) { return !green(p); };
    const int inside = f_.Count(110, 40, 210, 140, model);
    EXPECT_GT(inside, 100 * 100 / 10) << "the robot covers a good part of its square";
    EXPECT_LT(inside, 100 * 100 * 9 / 10) << "the floor shows around the robot";
    // The two strips cover the full width above and below the preview and stay 4 pixels clear of
    // its rect, 40..140.
    EXPECT_EQ(f_.Count(0, 0, 320, 36, model) + f_.Count(0, 144, 320, 180, model), 0)
        << "nothing outside the rect";

    // A quarter turn later the outline differs.
    std::vector<uint8_t> before, after;
    f_.renderer->ReadPixels(before);
    f_.t->Step(1.0);
    f_.renderer->ReadPixels(after);
    int changed = 0;
    // Compares one channel, green, of each pixel. That is enough, as the floor is green and the
    // outline moves across it.
    for (size_t i = 0; i < before.size(); i += 4) changed += before[i + 1] != after[i + 1];
    EXPECT_GT(changed, 200) << "it turns";

    OverlayBatch batch;
    EXPECT_EQ(SteadyUiPassAllocations(f_, batch), 0u) << "steady previews draw without allocating";
    EXPECT_EQ(f_.t->Errors(), 0u);
}

// The UI pass lays out like the pointer hit tests: a whole-screen panel's backing reaches under the
// notch, and a child anchored in its corner sits at the safe area's corner.
TEST_P(RenderUi, AWholeScreenPanelsChildrenDrawInsideTheSafeArea) {
    // In this order the insets are 40 at the left and 20 at the bottom, as the child's expected
    // corner (40, 20) shows.
    Screen::SetSafeInsets({40, 0, 0, 20});
    Entity& panel = f_.Element("Panel", {0, 0});
    auto& whole = *panel.GetComponent<UiRect>();
    // Anchors at opposite corners and a size of zero stretch the panel over its whole parent.
    whole.anchorMin = {0, 0};
    whole.anchorMax = {1, 1};
    whole.ignoreSafeArea = true;
    panel.AddComponent<Image>().color = Color::Red();
    Entity& corner = f_.Element("Corner", {30, 30}, {0, 0}, &panel);
    auto& r = *corner.GetComponent<UiRect>();
    // With anchors and pivot all in the lower left corner, the offset of zero puts the child's own
    // corner there instead of its centre: 30 pixels from (40, 20) end at (70, 50).
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    corner.AddComponent<Image>().color = Color::Green();
    f_.Step();
    EXPECT_EQ(UiRect::ScreenRectOf(corner), (Rect{{40, 20}, {70, 50}}));
    // The insets belong to Screen and not to this world, so left set they would shift later tests.
    // They can go only after the frame and the rect query, which both depend on them; the pixels
    // read below are already drawn.
    Screen::SetSafeInsets({});
    EXPECT_TRUE(Close(f_.At(5, 5), Color::Red()));      // the backing under the notch
    EXPECT_TRUE(Close(f_.At(55, 35), Color::Green()));  // the child at the safe corner (40, 20)
    // Just left of the child and then just below it: the panel shows on both sides, so the child
    // starts at the safe corner.
    EXPECT_TRUE(Close(f_.At(35, 35), Color::Red()));
    EXPECT_TRUE(Close(f_.At(55, 15), Color::Red()));
}

// Runs the whole suite once in each kind of context; the parameter's name ends up in the test's
// name.
INSTANTIATE_TEST_SUITE_P(Contexts, RenderUi, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& c) { return c.param ? "GLES30" : "GL33"; });

// Canvases authored at 1280×720 scale with the screen: a centred element stays at the centre.
struct WindowSize {
    int width, height;
};
class RenderUiScaling : public testing::TestWithParam<WindowSize> {};

TEST_P(RenderUiScaling, CentredElementSitsAtTheScreenCentre) {
    const WindowSize size = GetParam();
    UiFrame f;
    std::string why;
    if (!f.Open(size.width, size.height, false, why)) GTEST_SKIP() << "no GL context here: " << why;
    // Replaces the reference size that Open set to the window's own, so the canvas really has to
    // scale.
    f.canvas->referenceResolution = {1280, 720};
    f.Element("Centre", {200, 100}).AddComponent<Image>().color = Color::Red();
    f.Step();
    // At 400×300 the scale is 300 / 720, about 0.417, and half the width is 41 pixels. Scaling by
    // the width would give 0.3125 and 31 pixels, and the probe near the corner would miss. The
    // size also has another aspect ratio than the reference.
    const float scale = static_cast<float>(size.height) / 720;  // the canvas matches the height
    const int cx = size.width / 2, cy = size.height / 2;
    const int halfW = static_cast<int>(100 * scale), halfH = static_cast<int>(50 * scale);
    EXPECT_TRUE(Close(f.At(cx, cy), Color::Red()));
    // The probes keep a pixel or two away from the edges, since the half sizes are cut to whole
    // pixels: 41.67 becomes 41 and 20.83 becomes 20.
    EXPECT_TRUE(Close(f.At(cx + halfW - 2, cy + halfH - 2), Color::Red()));
    EXPECT_TRUE(Close(f.At(cx - halfW + 1, cy - halfH + 1), Color::Red()));
    EXPECT_TRUE(Close(f.At(cx + halfW + 2, cy), kSky));
    EXPECT_TRUE(Close(f.At(cx, cy - halfH - 2), kSky));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderUiScaling, testing::Values(WindowSize{640, 360}, WindowSize{400, 300}),
                         [](const testing::TestParamInfo<WindowSize>& c) {
                             return std::to_string(c.param.width) + "x" + std::to_string(c.param.height);
                         });

// Touch and gamepad events read by the window reach the world's input.
class RenderUiInput : public RenderUi {
protected:
    InputSystem& input() { return InputSystem::Of(f_.t->world); }
    void Push(SDL_Event e) {
        // The event takes the real path: into SDL's queue, out through the window, then one frame
        // so that the world has worked on it. A test can therefore check the input right after
        // Push, exactly one frame later.
        SDL_PushEvent(&e);
        f_.window->PollEvents();
        f_.Step();
    }
    // x and y are fractions of the window with y counted down from the top, as SDL reports
    // touches; the input turns them into pixels with y up.
    static SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Axis(uint8_t axis, int16_t value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    }
    static SDL_Event PadButton(uint8_t button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        return e;
    }
};

TEST_P(RenderUiInput, EveryFingerIsItsOwnPointer) {
    // SDL's finger ids are arbitrary, here 70 and 90; the input numbers the pointers from 1 in the
    // order of touching. 0.25 of 320 pixels is 80.
    Push(Finger(SDL_FINGERDOWN, 70, 0.25f, 0.5f));
    Vec2 at;
    ASSERT_TRUE(input().IsPointerDown(1, &at));
    EXPECT_FLOAT_EQ(at.x, 80);
    EXPECT_FLOAT_EQ(at.y, 90);
    Push(Finger(SDL_FINGERDOWN, 90, 0.75f, 0.25f));
    ASSERT_TRUE(input().IsPointerDown(2, &at));
    EXPECT_FLOAT_EQ(at.x, 240);
    // A quarter down from the top of 180 pixels is 45, which is 135 from the bottom.
    EXPECT_FLOAT_EQ(at.y, 135);  // y up
    EXPECT_EQ(input().pointerCount(), 2u);
    Push(Finger(SDL_FINGERMOTION, 90, 0.5f, 0.5f));
    ASSERT_TRUE(input().IsPointerDown(2, &at));
    EXPECT_FLOAT_EQ(at.x, 160);
    Push(Finger(SDL_FINGERUP, 70, 0.25f, 0.5f));
    EXPECT_FALSE(input().IsPointerDown(1));
    // The second finger keeps its number when the first one lifts, so a drag going on does not
    // jump to another pointer.
    EXPECT_TRUE(input().IsPointerDown(2));
    EXPECT_FALSE(input().IsPointerDown(0));  // the mouse stays out of it
}

TEST_P(RenderUiInput, FingersPressOnScreenButtons) {
    Entity& gun = f_.Element("Gun", {60, 60}, {100, 0});  // x 230..290
    gun.AddComponent<VirtualButton>().buttonName = "Gun";
    // 260 of 320 pixels is the middle of the button, and half the height is the same from the top
    // or the bottom.
    Push(Finger(SDL_FINGERDOWN, 5, 260.0f / 320, 0.5f));
    EXPECT_TRUE(input().virtualControls().GetButton("Gun"));
    Push(Finger(SDL_FINGERUP, 5, 260.0f / 320, 0.5f));
    EXPECT_FALSE(input().virtualControls().GetButton("Gun"));
}

TEST_P(RenderUiInput, GamepadMovesTheEngineAxesAndHoldsTheGameButtons) {
    Push(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Horizontal"), 1);
    // SDL reports a stick pushed away as negative, so the sign has to be turned for up to be +1.
    // The virtual axis must agree with the engine's.
    Push(Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767));  // pushed away: up
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Vertical"), 1);
    EXPECT_FLOAT_EQ(input().virtualControls().GetAxis("Vertical"), 1);
    Push(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Horizontal"), 0);

    struct Case {
        uint8_t button;
        const char* virtualButton;
    };
    // Both shoulder buttons hold the same virtual button. Each is released before the next is
    // pressed, so one can't hide a failure of the other.
    for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_A, "Gun"}, Case{SDL_CONTROLLER_BUTTON_B, "Punch"},
                          Case{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Shift"},
                          Case{SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Shift"}}) {
        Push(PadButton(c.button, true));
        EXPECT_TRUE(input().virtualControls().GetButton(c.virtualButton)) << c.virtualButton;
        Push(PadButton(c.button, false));
        EXPECT_FALSE(input().virtualControls().GetButton(c.virtualButton)) << c.virtualButton;
    }
    // The other buttons hold the on-screen buttons' shortcut keys.
    struct KeyCase {
        uint8_t button;
        Key key;
    };
    for (const KeyCase& c :
         {KeyCase{SDL_CONTROLLER_BUTTON_START, Key::Escape}, KeyCase{SDL_CONTROLLER_BUTTON_Y, Key::T},
          KeyCase{SDL_CONTROLLER_BUTTON_X, Key::E},
          KeyCase{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::LeftShift}}) {
        Push(PadButton(c.button, true));
        // The press is read with GetKeyDown in the very frame Push ran for it, while the release
        // is checked with GetKey, which tells whether the key is still held.
        EXPECT_TRUE(input().GetKeyDown(c.key)) << KeyName(c.key);
        Push(PadButton(c.button, false));
        EXPECT_FALSE(input().GetKey(c.key)) << KeyName(c.key);
    }
    EXPECT_FALSE(input().GetGamepadButton(GamepadButton::Start));
}

TEST_P(RenderUiInput, OnScreenControlsFadeWhileTheGamepadIsUsed) {
    Entity& gun = f_.Element("Gun", {60, 60}, {100, 0});
    gun.AddComponent<Image>().color = Color::Red();  // no sprite: drawn as a round red pad
    gun.AddComponent<VirtualButton>();
    UiRenderer& ui = *UiRenderer::Of(*f_.renderer);
    f_.Step();
    EXPECT_TRUE(Close(f_.At(260, 90), Color::Red()));
    // The corner probe is 28 pixels off the centre on both axes, about 39.6 away, while a round
    // pad in a 60 pixel rect has a radius of 30.
    EXPECT_TRUE(Close(f_.At(232, 62), kSky));  // the rect's corner, outside the round pad
    EXPECT_FLOAT_EQ(ui.controlsAlpha(), 1);
    Push(Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000));
    // Sixty frames of 1/60 s give the fade a full second, enough to reach its end exactly, as the
    // check for 0 requires.
    f_.Step(60);
    EXPECT_FLOAT_EQ(ui.controlsAlpha(), 0);
    // The tolerance of 2 is far below the default, so even a faint rest of the red pad fails.
    EXPECT_TRUE(Close(f_.At(260, 90), kSky, 2));  // gone
    // The stick returns to rest before the touch, so the finger is the only thing in use while the
    // controls fade back. It lands near the top left, away from the button.
    Push(Axis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    Push(Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f));
    f_.Step(60);
    EXPECT_FLOAT_EQ(ui.controlsAlpha(), 1);
}

// The fixture inherits its parameter from RenderUi but not the instantiation, so the suite needs
// one of its own to run; here it uses the desktop context alone.
INSTANTIATE_TEST_SUITE_P(Desktop, RenderUiInput, testing::Values(false), [](const auto&) { return "GL33"; });

}  // namespace
