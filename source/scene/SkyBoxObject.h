#pragma once
// The sky box of a scene: six optional face textures (left, right, front,
// back, top, bottom) by texture name, drawn by the canvas around its camera
// after the object's transform.

#include "game/Object3D.h"
#include "video/SkyBoxFaces.h"

class SkyBoxObject : public game::Object3D {
public:
  explicit SkyBoxObject(game::ObjectWorld *world);

  // "skyBox": each face whose key is present, by texture name through the
  // database's texture manager (a missing name gives its placeholder).
  void read(const quip::Dictionary &dictionary) override;
  // "skyBox" with the name of every face that is set, always.
  void write(quip::Dictionary &dictionary) const override;
  Symbol className() const override;
  void render(video::Canvas &canvas) override;

  Texture *face(unsigned index) const { return m_faces.face(index); }
  void setFace(unsigned index, Texture *texture) { m_faces.setFace(index, texture); }
  void clearFaces() { m_faces.clearFaces(); }
  const video::SkyBoxFaces &faces() const { return m_faces; }

private:
  video::SkyBoxFaces m_faces;
};
