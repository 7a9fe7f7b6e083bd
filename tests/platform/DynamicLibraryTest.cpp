// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/base/DynamicLibrary.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

using namespace kelvora::platform;

// Opens libraries by name and calls functions looked up in them, first with the system math
// library, then with names that cannot be found, then with a symbol table linked into the program.
// A lookup fills a typed function pointer and returns whether it worked, with the reason in an
// optional text. Moving hands the open library to the new owner, so later lookups go through that
// one.
TEST(DynamicLibraryTest, ResolvesARealFunctionThatCanBeCalled) {
  std::string error;
  DynamicLibrary libm = DynamicLibrary::Open("libm.so.6", &error);
  ASSERT_TRUE(libm.IsOpen()) << error;
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(libm.Resolve(cosine, "cos", &error)) << error;
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_DOUBLE_EQ(cosine(M_PI), -1.0);

  // Moved, the library stays open in its new owner; closed, it resolves nothing.
  DynamicLibrary moved = std::move(libm);
  EXPECT_FALSE(libm.IsOpen());
  EXPECT_TRUE(moved.Resolve(cosine, "cos"));
  moved.Close();
  EXPECT_FALSE(moved.Resolve(cosine, "cos", &error));
  EXPECT_EQ(cosine, nullptr);
  EXPECT_NE(error.find("not loaded"), std::string::npos) << error;
}

TEST(DynamicLibraryTest, MissingLibraryOrSymbolIsAnErrorThatNamesIt) {
  std::string error;
  for (const char* name : {"libkelvora-nowhere.so.9", ""}) {
    // Clearing first makes the checks below read the text of this round's Open and not the one
    // left by the round before.
    error.clear();
    DynamicLibrary missing = DynamicLibrary::Open(name, &error);
    EXPECT_FALSE(missing.IsOpen()) << name;
    EXPECT_NE(error.find("cannot load"), std::string::npos) << error;
    EXPECT_NE(error.find(name), std::string::npos) << error;
    void (*f)() = nullptr;
    EXPECT_FALSE(missing.Resolve(f, "anything"));
  }

  DynamicLibrary libm = DynamicLibrary::Open("libm.so.6", &error);
  ASSERT_TRUE(libm.IsOpen()) << error;
  // A non-null start value shows that a failed Resolve overwrites the pointer with null, so a
  // caller can't go on to call an old address.
  void (*f)() = reinterpret_cast<void (*)()>(1);
  EXPECT_FALSE(libm.Resolve(f, "kelvora_no_such_function", &error));
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(error, "libm.so.6 has no symbol kelvora_no_such_function");
}

namespace {
int Twice(int v) { return 2 * v; }
}  // namespace

TEST(DynamicLibraryTest, ALinkedTableStandsInForTheLibraryOfItsName) {
  // A name no system has: only the table can make it open (as in the browser build).
  static const DynamicLibrary::StaticSymbol table[] = {{"twice", reinterpret_cast<void*>(&Twice)}};
  // The table has to be registered before Open asks for the name. It is static, so its storage
  // outlasts this test.
  DynamicLibrary::AddStatic("libkelvora-linked.so.1", table);
  std::string error;
  DynamicLibrary lib = DynamicLibrary::Open("libkelvora-linked.so.1", &error, DynamicLibrary::Lifetime::Process);
  ASSERT_TRUE(lib.IsOpen()) << error;
  int (*twice)(int) = nullptr;
  ASSERT_TRUE(lib.Resolve(twice, "twice", &error)) << error;
  EXPECT_EQ(twice(21), 42);
  EXPECT_FALSE(lib.Resolve(twice, "thrice", &error));
  EXPECT_EQ(error, "libkelvora-linked.so.1 has no symbol thrice");

  DynamicLibrary moved = std::move(lib);
  EXPECT_FALSE(lib.IsOpen());
  EXPECT_TRUE(moved.Resolve(twice, "twice"));
  moved.Close();
  EXPECT_FALSE(moved.Resolve(twice, "twice"));
}
