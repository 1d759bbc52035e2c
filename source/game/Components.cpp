// The five kinds of component: their keys, drawing, physics and clones.

#include "animation/Skeleton.h"
#include "animation/SkeletonStore.h"
#include "billboard/Billboard3D.h"
#include "camera/Camera.h"
#include "error/Report.h"
#include "framework/CorvaneDatabase.h"
#include "game/Component.h"
#include "game/Object3D.h"
#include "game/ObjectWorld.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/MeshManager.h"
#include "particle/ParticleSystem.h"
#include "particle/ParticleSystemDefinition.h"
#include "particle/ParticleSystemFactory.h"
#include "physics/Box.h"
#include "physics/Capsule.h"
#include "physics/Plane.h"
#include "physics/Simulation.h"
#include "physics/Sphere.h"
#include "quip/Dictionary.h"
#include "quip/KeyWarnings.h"
#include "quip/ReadContext.h"
#include "quip/Token.h"
#include "video/Canvas.h"
#include "video/RenderKeywords.h"

#include <cmath>

namespace game {

namespace {

// A null database, or one with no asset database, gives null; anything else is taken to be a
// CorvaneDatabase.
CorvaneDatabase *assetsOf(Database *database) {
  Database *assets = database ? database->assetDatabase() : nullptr;
  return static_cast<CorvaneDatabase *>(assets);
}

// A clone finds its database through its new owner's world; null when the owner or its world is
// missing.
Database *databaseOf(const Object3D *owner) {
  return owner && owner->world() ? owner->world()->database() : nullptr;
}

// Null for an absent key; a key of another type is warned about, named by describe, and also gives
// null.
const quip::Token *symbolAt(const quip::Dictionary &d, Symbol key, const Component &component) {
  return typedKey(d, key, quip::TYPE_SYMBOL, component.describe());
}

// "<component>: \"<key>\" names no <kind> <name>; <outcome>", once for
// each reading that meets it.
void warnMissing(const Component &component, Symbol key, Symbol name, const wchar_t *kind,
                 const wchar_t *outcome) {
  // For example: "<component>: "meshName" names no mesh <name>; the component has no mesh".
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           component.describe() + L": \"" + key.text() + L"\" names no " + kind +
                               L" " + quip::shownName(name.text()) + L"; " + outcome);
}

void warnKeyword(const Component &component, Symbol key, const quip::Token &word,
                 const wchar_t *what) {
  framework::reportWarning(__FILE__, __LINE__, __func__,
                           component.describe() + L": \"" + key.text() + L"\" is not " + what +
                               L": " + word.toReportString());
}

const Symbol &falseWord() {
  // Interned once, on first use, and kept for the rest of the process.
  static const Symbol word = Symbol::intern(L"false");
  return word;
}

// Skeletons and particle systems are flat: while they draw, the canvas
// stores 2-D positions (its vertex-dimension override stack).
void beginFlatDraw(video::Canvas &canvas) { canvas.pushVertexDimensionOverride(true); }
// Each beginFlatDraw must be matched by this on the same canvas, since the override is a stack.
void endFlatDraw(video::Canvas &canvas) { canvas.popVertexDimensionOverride(); }

} // namespace

// Mesh.

MeshComponent::~MeshComponent() { delete m_mesh; }

// Passing the current mesh again changes nothing; otherwise the old mesh is deleted, so nobody may
// keep a pointer to it.
void MeshComponent::setMesh(mesh::Mesh *mesh) {
  if (mesh == m_mesh)
    return;
  delete m_mesh;
  m_mesh = mesh;
}

void MeshComponent::read(Database *database, const quip::Dictionary &d) {
  // Base keys first, so describe below carries the component's name.
  Component::read(database, d);
  if (const quip::Token *name = symbolAt(d, SYM(L"meshName"), *this)) {
    // Any earlier mesh is dropped before the look-up, so a name the manager lacks leaves no mesh
    // rather than the old one.
    setMesh(nullptr);
    CorvaneDatabase *assets = assetsOf(database);
    mesh::MeshDefinition *definition =
        assets ? assets->meshManager().find(name->symbol()) : nullptr;
    if (definition)
      setMesh(new mesh::Mesh(definition));
    else
      warnMissing(*this, SYM(L"meshName"), name->symbol(), L"mesh", L"the component has no mesh");
  }
  // "cull", "depthTest" and "blend" act on the mesh; without one they are neither read nor warned
  // about.
  if (!m_mesh)
    return;
  const String self = describe();
  // flag holds the key's value only while readTruthKey returns true.
  bool flag = false;
  if (readTruthKey(d, SYM(L"cull"), flag, self))
    m_mesh->cull = flag;
  if (readTruthKey(d, SYM(L"depthTest"), flag, self))
    m_mesh->depthTest = flag;
  if (const quip::Token *blend = symbolAt(d, SYM(L"blend"), *this)) {
    // The mode the table gives a word outside it draws as normal blending.
    const int mode = video::blendFromSymbol(blend->symbol());
    // The mode is set even after the warning, as the comment above says it draws.
    if (mode >= video::BLEND_COUNT)
      warnKeyword(*this, SYM(L"blend"), *blend, L"a blend mode");
    m_mesh->setBlend(mode);
  }
}

void MeshComponent::write(quip::Dictionary &d) const {
  Component::write(d);
  // The "class" lets the factory rebuild this kind from what is written.
  d.set(SYM(L"class"), quip::Token(SYM(L"mesh"), false));
  if (!m_mesh)
    return;
  // After the mesh's name, only values that differ from the defaults follow: cull or depthTest
  // when false, blend when not normal.
  d.set(SYM(L"meshName"), quip::Token(m_mesh->definition->name(), false));
  if (!m_mesh->cull)
    d.set(SYM(L"cull"), quip::Token(falseWord(), false));
  if (!m_mesh->depthTest)
    d.set(SYM(L"depthTest"), quip::Token(falseWord(), false));
  if (m_mesh->blend != video::BLEND_NORMAL)
    d.set(SYM(L"blend"), quip::Token(video::blendSymbol(m_mesh->blend), true));
}

float MeshComponent::boundingRadius() const {
  if (!m_mesh)
    return 0.0f;
  const mesh::MeshDefinition &definition = *m_mesh->definition;
  // Squared lengths are compared and one root is taken at the end; vertices (3, 4) and (1, 1) give
  // 25 and 2, so the radius is 5. A mesh with no vertices gives 0.
  float largest = 0.0f;
  for (uint32_t i = 0; i < definition.vertexCount(); ++i) {
    float squared = definition.isTwoDimensional() ? definition.position2D(i).lengthSquared()
                                                  : definition.position(i).lengthSquared();
    if (squared > largest)
      largest = squared;
  }
  return largest > 0.0f ? std::sqrt(largest) : 0.0f;
}

void MeshComponent::render(video::Canvas &canvas) {
  // The mesh and the children draw in this frame, and the inverse transform below returns the
  // canvas to where the next sibling expects it.
  canvas.applyTransform(transform());
  if (m_mesh)
    m_mesh->render(canvas);
  renderChildren(canvas);
  canvas.applyInverseTransform(transform());
}

Component *MeshComponent::clone(Object3D *owner) const {
  auto *copy = new MeshComponent(owner);
  // The payload only; name, transform and children come from cloneTree.
  if (m_mesh)
    copy->m_mesh = new mesh::Mesh(*m_mesh);
  return copy;
}

// Billboard.

BillboardComponent::~BillboardComponent() { delete m_billboard; }

void BillboardComponent::setBillboard(Billboard3D *billboard) {
  if (billboard == m_billboard)
    return;
  delete m_billboard;
  m_billboard = billboard;
}

void BillboardComponent::read(Database *database, const quip::Dictionary &d) {
  Component::read(database, d);
  if (const quip::Token *billboard =
          typedKey(d, SYM(L"billboard"), quip::TYPE_DICTIONARY, describe())) {
    auto *made = new Billboard3D;
    // The billboard names itself within the scopes of the file, the object
    // and this component.
    made->read(database, billboard->dictionary(), String(L"billboard"));
    setBillboard(made);
  }
  bool face = false;
  // faceCamera keeps its value when the key is absent.
  if (readTruthKey(d, SYM(L"faceCamera"), face, describe()))
    m_faceCamera = face ? 1 : 0;
}

void BillboardComponent::write(quip::Dictionary &d) const {
  Component::write(d);
  d.set(SYM(L"class"), quip::Token(SYM(L"billboard"), false));
  if (m_billboard) {
    quip::Dictionary billboard;
    m_billboard->write(billboard);
    d.set(SYM(L"billboard"), quip::Token(billboard));
  }
  // Written only when true, since a fresh component does not face the camera.
  if (m_faceCamera)
    d.set(SYM(L"faceCamera"), quip::Token(SYM(L"true"), false));
}

bool BillboardComponent::isOpaque() const {
  if (m_billboard && !m_billboard->isOpaque())
    return false;
  return Component::isOpaque();
}

float BillboardComponent::boundingRadius() const {
  if (!m_billboard)
    return 0.0f;
  // The larger of the scaled width and height; size (2, 3) with initial scale (1, 2) gives 2 and
  // 6, so 6.
  float x = m_billboard->size.x * m_billboard->initialScale.x;
  float y = m_billboard->size.y * m_billboard->initialScale.y;
  return x > y ? x : y;
}

void BillboardComponent::render(video::Canvas &canvas) {
  // The camera's rotation comes after the transform, and the inverse transform undoes only the
  // transform, so the matrix is pushed and popped around the whole draw.
  canvas.pushMatrix();
  canvas.applyTransform(transform());
  if (m_faceCamera && canvas.camera())
    canvas.camera()->applyRotation(canvas);
  if (m_billboard)
    m_billboard->render(canvas);
  renderChildren(canvas);
  canvas.applyInverseTransform(transform());
  canvas.popMatrix();
}

Component *BillboardComponent::clone(Object3D *owner) const {
  auto *copy = new BillboardComponent(owner);
  if (m_billboard) {
    // Made with the same texture; copyFrom then brings over the rest of the billboard's settings.
    copy->m_billboard = new Billboard3D(m_billboard->texture());
    copy->m_billboard->copyFrom(*m_billboard);
  }
  copy->m_faceCamera = m_faceCamera;
  return copy;
}

// Skeleton.

void SkeletonComponent::setSkeleton(Database *database, Symbol name) {
  SkeletonStore *store = database ? SkeletonStore::of(*database) : nullptr;
  // With no store the skeleton is cleared, after a warning.
  if (!store) {
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             describe() + L": no skeleton store for " +
                                 quip::shownName(name.text()));
    m_skeleton = nullptr;
    return;
  }
  // A name the store lacks is said here, with the file, the object and the
  // key, in place of the store's own line.
  const bool known = store->contains(name);
  // The store's own warning is switched off for the one look-up and restored after, so only the
  // component's warning below is given.
  const bool storeWarns = store->warnPlaceholder;
  store->warnPlaceholder = false;
  m_skeleton = store->skeleton(name);
  store->warnPlaceholder = storeWarns;
  // Only a name the store lacked before the look-up, whose result is a placeholder, is warned
  // about.
  if (!known && m_skeleton->placeholder)
    warnMissing(*this, SYM(L"skeleton"), name, L"skeleton", L"a placeholder is drawn");
}

void SkeletonComponent::read(Database *database, const quip::Dictionary &d) {
  Component::read(database, d);
  if (const quip::Token *name = symbolAt(d, SYM(L"skeleton"), *this))
    setSkeleton(database, name->symbol());
  // "scale" must be two numbers; it stays (1, 1) unless given.
  readShaped(d, SYM(L"scale"), m_scale, describe(), L"two numbers");
}

void SkeletonComponent::write(quip::Dictionary &d) const {
  Component::write(d);
  d.set(SYM(L"class"), quip::Token(SYM(L"skeleton"), false));
  if (m_skeleton)
    d.set(SYM(L"skeleton"), quip::Token(m_skeleton->name, false));
}

void SkeletonComponent::render(video::Canvas &canvas) {
  canvas.applyTransform(transform());
  // The children draw first, in the component's frame and without the skeleton's scale.
  renderChildren(canvas);
  if (m_skeleton) {
    // An exact comparison: only (1, 1) skips the push, and any other value, however close, scales.
    bool scaled = m_scale.x != 1.0f || m_scale.y != 1.0f;
    if (scaled) {
      canvas.pushMatrix();
      canvas.scale(m_scale.x, m_scale.y, 1.0f);
    }
    beginFlatDraw(canvas);
    // Posed from m_time at each draw, which update moves on.
    m_skeleton->animate(m_time);
    m_skeleton->render(canvas);
    endFlatDraw(canvas);
    if (scaled)
      canvas.popMatrix();
  }
  canvas.applyInverseTransform(transform());
}

void SkeletonComponent::update(float dt) {
  Component::update(dt);
  // The children are updated first, then the time moves on.
  m_time += dt;
}

Component *SkeletonComponent::clone(Object3D *owner) const {
  auto *copy = new SkeletonComponent(owner);
  // The skeleton is looked up again by name in the new owner's database, so an owner with no world
  // gives a warning and no skeleton.
  if (m_skeleton)
    copy->setSkeleton(databaseOf(owner), m_skeleton->name);
  // The copy goes on from the same point of the animation.
  copy->m_time = m_time;
  copy->m_scale = m_scale;
  return copy;
}

// Particle system.

ParticleSystemComponent::~ParticleSystemComponent() { delete m_particleSystem; }

void ParticleSystemComponent::setParticleSystem(ParticleSystem *system) {
  if (system == m_particleSystem)
    return;
  delete m_particleSystem;
  m_particleSystem = system;
}

void ParticleSystemComponent::read(Database *database, const quip::Dictionary &d) {
  Component::read(database, d);
  const quip::Token *name = symbolAt(d, SYM(L"particleSystem"), *this);
  if (!name)
    return;
  // Any earlier system is deleted as soon as the key is found, so a missing factory below leaves
  // none.
  setParticleSystem(nullptr);
  ParticleSystemFactory *factory = database ? ParticleSystemFactory::of(*database) : nullptr;
  if (!factory) {
    framework::reportWarning(__FILE__, __LINE__, __func__,
                             describe() + L": no particle systems for " +
                                 quip::shownName(name->symbol().text()));
    return;
  }
  // A name the factory lacks is said here, with the file, the object and
  // the key, in place of the factory's own line; its placeholder is used.
  const bool known = factory->contains(name->symbol());
  // Switched off for the one look-up and restored after, as for the skeleton store.
  const bool factoryWarns = factory->reportMissing;
  factory->reportMissing = false;
  ParticleSystemDefinition *definition = factory->definition(name->symbol());
  factory->reportMissing = factoryWarns;
  if (!known)
    warnMissing(*this, SYM(L"particleSystem"), name->symbol(), L"particle system",
                L"a placeholder is used");
  // Made at the origin; the component's transform places it when it is drawn.
  setParticleSystem(new ParticleSystem(definition, math::Vector3(0, 0, 0), 0.0f));
}

void ParticleSystemComponent::write(quip::Dictionary &d) const {
  Component::write(d);
  d.set(SYM(L"class"), quip::Token(SYM(L"particleSystem"), false));
  if (m_particleSystem)
    d.set(SYM(L"particleSystem"), quip::Token(m_particleSystem->definition()->name, false));
}

void ParticleSystemComponent::render(video::Canvas &canvas) {
  canvas.applyTransform(transform());
  // The children draw before the system, in the same frame.
  renderChildren(canvas);
  if (m_particleSystem) {
    beginFlatDraw(canvas);
    m_particleSystem->render(canvas);
    endFlatDraw(canvas);
  }
  canvas.applyInverseTransform(transform());
}

void ParticleSystemComponent::update(float dt) {
  Component::update(dt);
  if (m_particleSystem)
    m_particleSystem->update(dt);
}

Component *ParticleSystemComponent::clone(Object3D *owner) const {
  auto *copy = new ParticleSystemComponent(owner);
  if (m_particleSystem)
    copy->m_particleSystem =
        new ParticleSystem(m_particleSystem->definition(), math::Vector3(0, 0, 0), 0.0f);
  return copy;
}

// World geometry.

WorldGeometryComponent::~WorldGeometryComponent() { setGeometry(nullptr); }

void WorldGeometryComponent::setGeometry(physics::WorldGeometry *geometry) {
  if (geometry == m_geometry)
    return;
  // A shape still in the simulation must not be left there freed.
  if (m_geometry && owner() && owner()->world())
    owner()->world()->simulation().removeGeometry(m_geometry);
  // Without an owner or a world the shape is deleted without being removed.
  delete m_geometry;
  m_geometry = geometry;
}

void WorldGeometryComponent::read(Database *database, const quip::Dictionary &d) {
  Component::read(database, d);
  // A shape is made only when there is none, so reading again keeps the shape's kind and only
  // rereads its keys.
  if (!m_geometry) {
    const quip::Token *type = symbolAt(d, SYM(L"type"), *this);
    Symbol kind = type ? type->symbol() : Symbol();
    // Each shape starts from a fixed default that readFrom then fills from the same dictionary; a
    // "type" that is there but no symbol was already warned about by symbolAt, so only a key
    // absent altogether gets the missing warning.
    if (kind == SYM(L"sphere"))
      m_geometry = new physics::Sphere(math::Vector3(0, 0, 0), 1.0f);
    else if (kind == SYM(L"capsule"))
      m_geometry = new physics::Capsule(math::Capsule(math::Vector3(), math::Vector3(), 1.0f));
    else if (kind == SYM(L"plane"))
      m_geometry = new physics::Plane(math::Plane(math::Vector3(0, 0, 0), math::Vector3(0, 1, 0)));
    else if (kind == SYM(L"box"))
      m_geometry = new physics::Box(math::Vector3(), math::Vector3());
    else if (type)
      quip::warnKey(describe(), SYM(L"type"),
                    String(L"names no shape (\"sphere\", \"capsule\", \"plane\" or \"box\"): ") +
                        type->toReportString());
    else if (!d.lookup(SYM(L"type")))
      quip::warnKey(describe(), SYM(L"type"), L"is missing: the component has no shape");
  }
  // Runs on every read, whether the shape was made just above or before.
  if (m_geometry)
    m_geometry->readFrom(d);
}

void WorldGeometryComponent::write(quip::Dictionary &d) const {
  Component::write(d);
  d.set(SYM(L"class"), quip::Token(SYM(L"worldGeometry"), false));
  // The shape writes its own keys into the same dictionary that readFrom reads.
  if (m_geometry)
    m_geometry->writeTo(d);
}

float WorldGeometryComponent::boundingRadius() const {
  return m_geometry ? m_geometry->getBoundingRadius() : 0.0f;
}

void WorldGeometryComponent::attach() {
  // Needs an owner with a world, since neither is checked; the shape starts where the component
  // is, then the children attach.
  if (m_geometry) {
    owner()->world()->simulation().addGeometry(m_geometry);
    m_geometry->transform.set(worldTransform());
  }
  Component::attach();
}

void WorldGeometryComponent::detach() {
  if (m_geometry)
    owner()->world()->simulation().removeGeometry(m_geometry);
}

void WorldGeometryComponent::prePhysics() {
  // Runs before each physics step to copy the component's world transform onto the shape;
  // postPhysics is not overridden, so nothing is copied back.
  if (m_geometry)
    m_geometry->transform.set(worldTransform());
}

Component *WorldGeometryComponent::clone(Object3D *owner) const {
  auto *copy = new WorldGeometryComponent(owner);
  if (m_geometry)
    copy->m_geometry = m_geometry->clone();
  return copy;
}

} // namespace game
