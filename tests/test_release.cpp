// What a release promises beyond the exports: the version the DLL carries is
// the one the header announces, and the test prefix paints with the face a
// Windows host has, so no picture or text test measures a fallback font.
#include "fixture.h"
#include "hooks.h"

#include <winver.h>

#include <string>

TEST_F(lib, TheHostFontIsTahoma)
{
    char face[LF_FACESIZE] = {};
    ASSERT_GT(GetTextFaceA(scr.ctx.buffer_dc, sizeof face, face), 0);
    EXPECT_STREQ(face, "Tahoma");
    // The face name alone is what was asked for; the metrics tell the real
    // Tahoma at 11 pixels from a stand-in with its name.
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(scr.ctx.buffer_dc, &tm));
    EXPECT_EQ(tm.tmHeight, 13);
    SIZE sz{};
    ASSERT_TRUE(GetTextExtentPoint32A(scr.ctx.buffer_dc, "Allani", 6, &sz));
    EXPECT_EQ(sz.cx, 30);
}

TEST_F(lib, TheBitmapFontsAreThere)
{
    // Wine's own bitmap faces, which a host may pick for its screens.
    for (const char *name : {"MS Sans Serif", "Small Fonts", "System"}) {
        HFONT f = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              NONANTIALIASED_QUALITY, DEFAULT_PITCH, name);
        HGDIOBJ old = SelectObject(scr.ctx.buffer_dc, f);
        char face[LF_FACESIZE] = {};
        GetTextFaceA(scr.ctx.buffer_dc, sizeof face, face);
        EXPECT_STREQ(face, name);
        SelectObject(scr.ctx.buffer_dc, old);
        DeleteObject(f);
    }
}

TEST(release, TheDllCarriesTheHeaderVersion)
{
    hostsim::host h;
    char path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(h.module(), path, sizeof path), 0u);
    DWORD unused = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &unused);
    ASSERT_GT(size, 0u);
    std::string info(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", (void **)&fixed, &len));
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), TESMOR_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), TESMOR_VERSION_MINOR);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), TESMOR_VERSION_PATCH);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    char *text = nullptr;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040904B0\\FileVersion", (void **)&text, &len));
    EXPECT_STREQ(text, TESMOR_VERSION_STRING);
}

// Every GDI and USER function the library imports is one the hooks redirect,
// so the call counts and the fault stress see all of them.
TEST(release, EveryGdiAndUserImportIsHooked)
{
    hostsim::host h;
    EXPECT_EQ(hooks::unhooked_imports(h.module()), "");
}
