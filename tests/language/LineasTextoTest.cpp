// SPDX-License-Identifier: GPL-3.0-or-later
// A text too wide for its room takes a second line before it shrinks, in a language with spaces
// and in one without them; with a room one line high it shrinks instead.
#include "language/LineasTexto.h"

#include <gtest/gtest.h>

#include "platform/render/TextMesh.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace kelvora {
namespace {

TEST(LineasTexto, ATextTooWideTakesASecondLineBeforeItShrinksWithOrWithoutSpaces) {
  platform::Engine engine;
  engine.RegisterScene("Prueba", [](platform::Scene&) {});
  engine.LoadSceneNow("Prueba");
  auto& t = engine.activeScene().CreateObject("Texto").AddComponent<platform::TextMesh>();
  struct Caso {
    const char* texto;
    const char* idioma;
  };
  for (Caso c : {Caso{"Toca las piezas para girarlas", "es"}, Caso{"ピースをタップしてまわそう", "ja"}}) {
    SCOPED_TRACE(c.idioma);
    t.SetFont(platform::Font::ForLanguage(c.idioma));
    t.SetSize(1);
    t.SetText(c.texto);
    const platform::Vector2 una = t.blockSize();
    ASSERT_GT(una.x, 0);
    // Room for 60 % of its width and two lines: the same size on two lines.
    EXPECT_EQ(LineasTexto::Ajustar(t, c.texto, 1, {una.x * 0.6f, una.y * 2.2f}), 1.f);
    EXPECT_NE(t.text().find('\n'), std::string::npos) << t.text();
    EXPECT_LE(t.blockSize().x, una.x * 0.6f);
    EXPECT_EQ(t.size(), 1.f);
    // One line only: drawn smaller, on one line.
    const float tam = LineasTexto::Ajustar(t, c.texto, 1, {una.x * 0.6f, 0});
    EXPECT_NEAR(tam, 0.6f, 0.03f);
    EXPECT_EQ(t.text(), c.texto);
  }
}

}  // namespace
}  // namespace kelvora
