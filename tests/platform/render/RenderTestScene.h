#pragma once
// A small course built in code for the renderer's tests and benchmarks: a floor, boxes, a ramp,
// hexagon tiles, round things and a camera behind them, lit by a sun with soft shadows.
#include "platform/mesh/MeshHolder.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Engine.h"

namespace scramble::testing {

inline SceneObject& AddShape(Scene& scene, const char* shape, Vec3 pos, Vec3 scale, uint32_t color,
                             Transform* parent = nullptr, Vec3 euler = {}) {
    SceneObject& o = scene.CreateObject(shape, parent);
    o.transform.SetLocalPosition(pos);
    o.transform.SetLocalScale(scale);
    o.transform.SetLocalEulerAngles(euler);
    o.AddComponent<MeshHolder>().mesh.mesh = PrimitiveMeshes::Get(shape);
    o.AddComponent<MeshRenderer>().SetColor(Color::Hex(color));
    return o;
}

/// Builds the course; returns the camera's object.
inline SceneObject& BuildTestCourse(Scene& scene, int boxes = 24) {
    SceneObject& sun = scene.CreateObject("Directional Light");
    sun.transform.SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>().shadows = LightShadows::Soft;
    AddShape(scene, "box", {0, -0.5f, 20}, {16, 1, 60}, 0x7ae582);
    for (int i = 0; i < boxes; ++i) {
        static const uint32_t colors[] = {0xff595e, 0xffca3a, 0x1982c4, 0x6a4c93, 0xff924c, 0x00bbf9};
        float x = float((i * 7) % 11) - 5.0f, z = 4.0f + float(i) * 1.8f;
        AddShape(scene, "box", {x, 0.5f + float(i % 3) * 0.5f, z}, {1.2f, 1 + float(i % 3), 1.2f},
                 colors[i % 6]);
    }
    AddShape(scene, "ramp", {4, 0.5f, 2}, {3, 1, 3}, 0xffd23f);
    for (int i = 0; i < 6; ++i)
        AddShape(scene, "hexagon", {-5.0f + float(i) * 1.0f, 0.1f, 0}, {1, 0.2f, 1}, 0xf15bb5);
    AddShape(scene, "sphere", {2, 1, 6}, {2, 2, 2}, 0xff8c42);
    AddShape(scene, "cylinder", {-3, 1, 8}, {1.5f, 2, 1.5f}, 0x4cc9f0);
    // A round figure: body, two eyes with pupils.
    SceneObject& body = AddShape(scene, "capsule", {0, 1, 1}, {1, 0.8f, 1}, 0xff5da2);
    for (float side : {-0.2f, 0.2f}) {
        SceneObject& eye =
            AddShape(scene, "sphere", {side, 0.45f, -0.38f}, {0.3f, 0.36f, 0.2f}, 0xffffff, &body.transform);
        AddShape(scene, "sphere", {0, 0, -0.4f}, {0.5f, 0.5f, 0.5f}, 0x2b2350, &eye.transform);
    }
    SceneObject& cam = scene.CreateObject("Main Camera");
    cam.transform.SetPosition({0, 3.5f, -7});
    cam.transform.SetEulerAngles({18, 0, 0});
    Camera& c = cam.AddComponent<Camera>();
    c.isMain = true;
    return cam;
}

}  // namespace scramble::testing
