/*
 * Keeps one entry per surface, pairing its registered markers with a mesh that exists only while
 * the surface is enabled, and answers which mesh an agent walks on. Enable and disable hooks may
 * arrive in either order: a marker can register before its surface is enabled, and its entry holds
 * it until then. Each step updates the meshes first and moves the agents afterwards, so agents
 * walk on what that step applied.
 */
#include "platform/nav/NavigationSystem.h"

#include <algorithm>
#include <thread>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavBuildWorkers.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSourceMarker.h"
#include "platform/nav/NavSurfaceMesh.h"

namespace scramble {

namespace {
// A request of zero or more is taken as it is; a negative one is derived from the cores, less one
// for the frame thread. 8 cores give 7, clamped to 4, and 2 give 1. hardware_concurrency may
// return 0 when unknown, which gives -1, clamped to 0.
int PickWorkerCount(int requested) {
    if (requested >= 0) return requested;
    // Beyond four the tiles of one change rarely keep more threads busy, and the other modules'
    // workers (HTTP, ads) want a core too.
    int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 0, 4);
}
}  // namespace

NavigationSystem::NavigationSystem(Engine& e, NavigationConfig c)
    : engine(&e), config(c), workers(std::make_unique<NavBuildWorkers>(PickWorkerCount(c.workerThreads))) {}

NavigationSystem::~NavigationSystem() {
    // Join the workers before the meshes go: a finished job only posts to the engine's queue, which
    // outlives every system.
    workers.reset();
}

NavigationSystem& NavigationSystem::Of(Engine& e) {
    if (auto* s = e.GetSystem<NavigationSystem>()) return *s;
    return e.AddSystem(std::make_unique<NavigationSystem>(e));
}

int NavigationSystem::WorkerThreads() const {
    return workers->ThreadCount();
}

NavigationSystem::SurfaceEntry& NavigationSystem::EntryOf(NavMeshSurface& surface) {
    for (auto& e : entries)
        if (e->surface == &surface) return *e;
    // Entries are held by pointer, so a SurfaceEntry reference stays valid when the vector grows.
    entries.push_back(std::make_unique<SurfaceEntry>());
    entries.back()->surface = &surface;
    return *entries.back();
}

// An entry must outlive its mesh while markers remain, or enabling the surface again would start
// without them.
void NavigationSystem::DropEntryIfUnused(NavMeshSurface& surface) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const auto& e) {
                                     return e->surface == &surface && !e->mesh && e->markers.empty();
                                 }),
                  entries.end());
}

void NavigationSystem::EnableSurface(NavMeshSurface& surface) {
    SurfaceEntry& e = EntryOf(surface);
    // Enabling starts from a fresh mesh, so the markers already registered are handed over again
    // below, in registration order.
    e.mesh = std::make_shared<NavSurfaceMesh>(surface.Settings(), surface.searchExtents);
    e.activatedAt = ++activations;
    for (NavSourceMarker* m : e.markers) e.mesh->AddSource(*m);
}

void NavigationSystem::DisableSurface(NavMeshSurface& surface) {
    for (auto& e : entries)
        if (e->surface == &surface) e->mesh.reset();
    DropEntryIfUnused(surface);
}

// Drops the entry even if markers remain, since it is keyed by the surface's raw address.
// RemoveSource for such a marker then finds nothing here.
void NavigationSystem::ForgetSurface(NavMeshSurface& surface) {
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [&](const auto& e) { return e->surface == &surface; }),
        entries.end());
}

void NavigationSystem::AddSource(NavSourceMarker& marker, NavMeshSurface& surface) {
    SurfaceEntry& e = EntryOf(surface);
    if (std::find(e.markers.begin(), e.markers.end(), &marker) != e.markers.end()) return;
    e.markers.push_back(&marker);
    if (e.mesh) e.mesh->AddSource(marker);
}

void NavigationSystem::RemoveSource(NavSourceMarker& marker) {
    for (auto& e : entries) {
        auto it = std::find(e->markers.begin(), e->markers.end(), &marker);
        if (it == e->markers.end()) continue;
        e->markers.erase(it);
        if (e->mesh) e->mesh->RemoveSource(marker);
        // This may erase from the vector being looped over, so the return must follow at once.
        DropEntryIfUnused(*e->surface);
        return;
    }
}

void NavigationSystem::AddAgent(NavAgent& agent) {
    for (auto& a : agents)
        if (a.Get() == &agent) return;
    agents.emplace_back(&agent);
}

void NavigationSystem::RemoveAgent(NavAgent& agent) {
    agents.erase(std::remove_if(agents.begin(), agents.end(),
                                [&](const Ref<NavAgent>& a) { return !a || a.Get() == &agent; }),
                 agents.end());
}

std::shared_ptr<NavSurfaceMesh> NavigationSystem::MeshOf(const NavMeshSurface& surface) const {
    for (const auto& e : entries)
        if (e->surface == &surface) return e->mesh;
    return nullptr;
}

std::shared_ptr<NavSurfaceMesh> NavigationSystem::SurfaceUnder(const NavAgent& agent, const Vec3& point,
                                                               NavSearch search) const {
    // An agent under a surface belongs to that one alone: while it is inactive or unbuilt the
    // answer is null, with no fallback to the others.
    if (const NavMeshSurface* own = agent.Object().GetComponentInParent<NavMeshSurface>()) {
        auto mesh = MeshOf(*own);
        return mesh && mesh->IsBuilt() ? mesh : nullptr;
    }
    const SurfaceEntry* best = nullptr;
    for (const auto& e : entries) {
        if (!e->mesh || !e->mesh->IsBuilt()) continue;
        // Spares the query for surfaces that could not win: with a best activated 3rd, the 1st is
        // skipped while the 5th is still tried.
        if (best && best->activatedAt > e->activatedAt) continue;
        dtPolyRef ref;
        Vec3 p;
        const NavBuildSettings& s = e->mesh->Settings();
        Vec3 ext = search == NavSearch::Destination
                       ? e->mesh->SearchExtents()
                       : Vec3{2 * s.agentRadius, s.agentHeight, 2 * s.agentRadius};
        if (e->mesh->FindNearest(point, ext, ref, p)) best = e.get();
    }
    return best ? best->mesh : nullptr;
}

void NavigationSystem::AfterUpdate() {
    NavBuildContext ctx;
    ctx.workers = workers.get();
    ctx.queue = &engine->Queue();
    ctx.waitForRebuilds = config.waitForRebuilds;
    ctx.frameBudgetMs = config.frameBudgetMs;
    ctx.stats = &stats;
    for (auto& e : entries)
        if (e->mesh) e->mesh->Update(ctx);

    // Agents may switch each other (or markers) on and off from their motors; walk a stable copy.
    std::vector<Ref<NavAgent>> walk = agents;
    float dt = engine->GetTime().deltaTime;
    for (auto& ref : walk) {
        NavAgent* agent = ref.Get();
        // Tested per agent at its turn, because an earlier agent's step may have disabled or
        // destroyed this one.
        if (!agent || !agent->IsActiveAndEnabled()) continue;
        agent->Step(*this, dt);
    }
}

}  // namespace scramble
