// Frames per second of the renderer for a level of the game (the real scene at 1280×720), and the
// same number of triangles drawn by a minimal GL loop (one static buffer, one flat shader,
// one draw), offscreen on whatever GL the machine has (llvmpipe here).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/World.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneManager.h"
#include "state/GameManager.h"
#include "support/Figures.h"

using namespace ib;

namespace {

std::unique_ptr<Window> g_window;

Vec3 CubePosition(int i) {
    return {static_cast<float>(i % 50 - 25) * 2.0f, 0.5f, static_cast<float>(i / 50) * 2.0f + 4};
}

// Triangles drawn per frame by the gameplay level, for the minimal loop to match.
int64_t g_gameplayTriangles = 0;

// The real level scene (level 2, behind its instruction panel) at 1280×720.
void BM_RenderGameplay(benchmark::State& state) {
    if (!g_window) return state.SkipWithError("no GL context");
    Assets::SetRoot(IB_BENCH_ASSETS);
    World world;
    Renderer& renderer = world.AddService(std::make_unique<Renderer>());
    SceneManager& scenes = SceneManager::Of(world);
    std::string error;
    GameManager::Instance().CurrentLevel = 2;
    GameManager::Instance().SessionStatus = 1;
    if (!scenes.LoadList(error) || !scenes.LoadNow("GamePlay", error))
        return state.SkipWithError(error.c_str());
    world.Step(1.0 / 60);
    for (auto _ : state) {
        world.Step(1.0 / 60);
        glFinish();
        g_window->Present();
    }
    g_gameplayTriangles = renderer.stats().triangles;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(g_gameplayTriangles);
}

void BM_RenderMinimal(benchmark::State& state) {
    if (!g_window) return state.SkipWithError("no GL context");
    const bool es = g_window->isGles();
    const std::string head = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    const std::string vs =
        head +
        "layout(location = 0) in vec3 p; uniform mat4 m; void main() { gl_Position = m * vec4(p, 1.0); }";
    const std::string fs =
        head + "layout(location = 0) out vec4 c; void main() { c = vec4(0.8, 0.4, 0.3, 1.0); }";
    auto compile = [](GLenum stage, const std::string& src) {
        GLuint s = glCreateShader(stage);
        const char* text = src.c_str();
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // As many triangles as the level drew, as cubes placed on the CPU once, in one buffer.
    const Mesh box = Mesh::Box();
    const int64_t perBox = static_cast<int64_t>(box.indices.size() / 3);
    const int cubes = static_cast<int>(std::max<int64_t>(1, (g_gameplayTriangles + perBox - 1) / perBox));
    std::vector<Vec3> tris;
    for (int i = 0; i < cubes; ++i)
        for (uint32_t index : box.indices) tris.push_back(box.vertices[index].position + CubePosition(i));
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tris.size() * sizeof(Vec3)), tris.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    World world;  // for the same camera matrices
    Entity& cam = world.CreateEntity("Camera");
    cam.transform().SetPosition({0, 20, -20});
    cam.transform().LookAt({0, 0, 30});
    auto& camera = cam.AddComponent<Camera>();
    camera.farClipPlane = 300;
    const Mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "m"), 1, GL_FALSE, &viewProj[0][0]);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, g_window->drawableWidth(), g_window->drawableHeight());
    for (auto _ : state) {
        glClearColor(0.5f, 0.6f, 0.8f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(tris.size()));
        glFinish();
        g_window->Present();
    }
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteShader(v);
    glDeleteShader(f);
    glDeleteProgram(program);
}

BENCHMARK(BM_RenderGameplay)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderMinimal)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowOptions o;
    o.hidden = true;
    o.highDpi = false;
    o.vsync = false;
    o.targetFps = 0;
    o.width = 1280;
    o.height = 720;
    try {
        g_window = std::make_unique<Window>(o);
    } catch (const WindowError& e) {
        std::fprintf(stderr, "render benchmarks skipped: %s\n", e.what());
    }
    int rc = bench::RunWithFigures(
        argc, argv,
        {
            {"BM_RenderGameplay/real_time", "render.fps_gameplay_720p", "fps", 1, "fps"},
            {"BM_RenderGameplay/real_time", "render.frame_ms_gameplay_720p", "ms", 1e-6},
            {"BM_RenderMinimal/real_time", "render.frame_ms_minimal_720p", "ms", 1e-6},
        },
        {{"render.ratio_vs_minimal", "x", [](const std::map<std::string, double>& v) {
              auto a = v.find("render.frame_ms_gameplay_720p"), b = v.find("render.frame_ms_minimal_720p");
              return a != v.end() && b != v.end() && b->second > 0 ? a->second / b->second : 0.0;
          }}});
    g_window.reset();
    return rc;
}
