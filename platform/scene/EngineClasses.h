// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's classes by name alone, for the headers that only point at them (objects, scenes,
// their animators, pictures, texts and effects); a source that uses one includes its own header.
namespace kelvora::platform {
class Animator;
class Object;
class ParticleEffect;
class Scene;
class SpriteRenderer;
class TextMesh;
class Transform;
}  // namespace kelvora::platform
