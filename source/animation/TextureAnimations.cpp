/*
 * Lets the video layer handle AnimationDefinition objects through its own interface. Access
 * forwards each call to the matching AnimationDefinition method, and installTextureAnimations
 * registers one static instance with the video layer. copy, load and read allocate with new, and
 * destroy deletes.
 */
#include "animation/TextureAnimations.h"

#include "animation/AnimationDefinition.h"
#include "video/TextureAnimationAccess.h"

namespace animation {

namespace {

class Access : public video::TextureAnimationAccess {
public:
  AnimationDefinition *copy(const AnimationDefinition &animation) override {
    return new AnimationDefinition(animation);
  }
  void destroy(AnimationDefinition *animation) override { delete animation; }
  AnimationDefinition *load(const quip::Dictionary &dictionary) override {
    auto *animation = new AnimationDefinition;
    animation->load(dictionary);
    return animation;
  }
  void save(const AnimationDefinition &animation, quip::Dictionary &dictionary) override {
    animation.save(dictionary);
  }
  AnimationDefinition *read(file::ByteProducer &in) override {
    auto *animation = new AnimationDefinition;
    // A failed deserialize frees the object and gives null, so the caller never holds a half-read
    // definition.
    if (animation->deserialize(in))
      return animation;
    delete animation;
    return nullptr;
  }
  void write(const AnimationDefinition &animation, file::ByteReceiver &out) override {
    animation.serialize(out);
  }
  void evaluate(const AnimationDefinition &animation, AnimationState &out, double time) override {
    animation.evaluate(out, time);
  }
};

} // namespace

void installTextureAnimations() {
  // Static, so the pointer registered with the video layer stays valid until the program ends; a
  // second call registers the same object.
  static Access access;
  video::TextureAnimationAccess::setInstance(&access);
}

} // namespace animation
