#!/usr/bin/env bash
# check-install.sh CMAKE BUILD_DIR STAGING APP_ID PROGRAM PROJECT_MIME_TYPE "ICON_SIZES"
# Installs BUILD_DIR under STAGING/usr and checks every installed desktop file.
# Exits non-zero when any check fails; a missing tool is a failure, not a skip.
set -uo pipefail

cmake=$1 build=$2 staging=$3 app_id=$4 program=$5 project_type=$6 sizes=$7
prefix=$staging/usr
share=$prefix/share
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

for tool in desktop-file-validate appstreamcli xmllint update-mime-database update-desktop-database xdg-mime; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL: $tool is missing; run scripts/setup as root to install it" >&2
        exit 1
    fi
done

rm -rf "$staging"
mkdir -p "$staging"
if ! "$cmake" --install "$build" --prefix "$prefix"; then
    echo "FAIL: cmake --install $build --prefix $prefix" >&2
    exit 1
fi

# The program, which links no Qt: the window is a module of its own that
# the program loads from lib/slidewright/ (found from the program's folder)
# only when it shows the window. Without a display the window's road says
# so, which only the module does; without the module, the program names the
# package that has it.
exe=$prefix/bin/$program
if [ -x "$exe" ] && [ -f "$exe" ]; then
    pass "bin/$program"
else
    fail "bin/$program is missing or not executable"
fi
if qt=$(ldd "$exe" | grep -i 'libQt'); then
    fail "bin/$program links Qt: $qt"
else
    pass "bin/$program links no Qt"
fi
module=$(find "$prefix/lib" -path '*/slidewright/libslidewright-window.so' 2>/dev/null)
[ -f "$module" ] && pass "the window module ${module#"$prefix"/}" || fail "no lib/.../slidewright/libslidewright-window.so"
if readelf -d "$exe" | grep -qE 'RPATH|RUNPATH'; then fail "bin/$program keeps a run path"; fi
window_road() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$staging/home" XDG_CONFIG_HOME="$staging/home/.config" "$exe" 2>&1; }
out=$(window_road); rc=$?
if [ $rc -eq 2 ] && [[ $out == "$program: there is no display to show the window on"* ]]; then
    pass "the installed program loads its window"
else
    fail "the installed program's window road (exit $rc): $out"
fi
if [ -f "$module" ]; then
    mv "$module" "$module.away"
    out=$(window_road); rc=$?
    mv "$module.away" "$module"
    if [ $rc -eq 2 ] && [[ $out == "$program: the window is not installed; install the package slidewright-desktop"* ]]; then
        pass "without the window module the program names its package"
    else
        fail "without the window module (exit $rc): $out"
    fi
fi

# The manual page, which man reads, compressed. groff finds no fault in it
# (-ww: every warning), each entry's meaning is indented below its term
# (no line of text starts at the margin but the headings), and no sentence
# is said twice.
page=$share/man/man1/$program.1.gz
if [ -f "$page" ] && zcat "$page" | grep -q '^\.TH SLIDEWRIGHT 1 "[0-9-]*"' && zcat "$page" | grep -q '^\.SH EXIT STATUS'; then
    pass "share/man/man1/$program.1.gz"
    if out=$(zcat "$page" | groff -ww -man -z 2>&1) && [ -z "$out" ]; then
        pass "groff -ww -man: no warning"
    else
        fail "groff -ww -man $page: $out"
    fi
    # Rendered wide, an entry's meaning is one line, indented past the
    # margin of the text: every line that carries a meaning on in --help is
    # found further in than that margin (7), not at the start of a line.
    wide=$(zcat "$page" | MANWIDTH=250 man -l - 2>/dev/null | col -bx)
    outdented=0
    while IFS= read -r carried; do
        where=$(grep -F -- "$carried" <<<"$wide" | head -1)
        before=${where%%"$carried"*}
        if [ -z "$where" ] || [ ${#before} -le 7 ]; then
            fail "man $page: \"$carried\" is not indented below its entry: '$where'"
            outdented=1
        fi
    done < <("$exe" --help | awk '/^ARGUMENT is one of:|^Exit codes:/ { on = 1; next } /^$/ { on = 0 }
                                  on && /^    +[^ ]/ { sub(/^ +/, ""); print }')
    [ $outdented -eq 0 ] && pass "man: every meaning indented below its entry"
    text=$(zcat "$page" | MANWIDTH=80 man -l - 2>/dev/null | col -bx)
    twice=$(tr '\n' ' ' <<<"$text" | tr -s ' ' | grep -oE '[A-Z][^.;:]{30,}[.;:]' | sort | uniq -d)
    [ -z "$twice" ] && pass "man: no sentence twice" || fail "man $page says twice: $twice"
else
    fail "share/man/man1/$program.1.gz is missing or not a manual page"
fi

# The packages' copyright and changelog (the Debian packages take them).
for package in slidewright slidewright-desktop; do
    doc=$share/doc/$package
    if [ -s "$doc/copyright" ] && gzip -t "$doc/changelog.Debian.gz" 2>/dev/null &&
       zcat "$doc/changelog.Debian.gz" | head -1 | grep -qE "^$package \([0-9.]+-[0-9]+\) "; then
        pass "share/doc/$package: copyright and changelog"
    else
        fail "share/doc/$package lacks its copyright or changelog.Debian.gz"
    fi
done

# The user manual that Help opens. The program looks for it from its own
# folder, as bin/../share/doc/slidewright/manual.html (tests/support checks
# that lookup); here: the page is there, is a whole HTML page that needs no
# other file, and explains every option that the installed manual page lists.
manual=$prefix/bin/../share/doc/$program/manual.html
if [ -f "$manual" ]; then
    if head -c 15 "$manual" | grep -qx '<!DOCTYPE html>' && grep -q '</html>' "$manual" &&
       grep -q '<title>Slidewright Converter</title>' "$manual"; then
        pass "share/doc/$program/manual.html"
    else
        fail "$manual is not a standalone HTML page"
    fi
    if outside=$(grep -Eio '<(link|script|img|iframe|object|embed)[^>]*|src=[^ >]*|url\([^)]*\)|@import[^;]*' "$manual"); then
        fail "$manual uses other files: $outside"
    fi
    options=$(zcat "$page" | sed -n '/^\.SH OPTIONS/,/^\.SH /{/^\.TP/{n;s/^\.B //p}}')
    [ -n "$options" ] || fail "$page lists no option"
    for option in $options; do
        grep -q "<code>$option</code>" "$manual" || fail "$manual does not explain the option $option"
    done
else
    fail "$manual is missing"
fi

# The JSON Schema of OutputFormat=json, in the program's data folder.
schema=$share/$program/slidewright-outline.schema.json
if [ -f "$schema" ] && grep -q '"\$schema": "https://json-schema.org/draft/2020-12/schema"' "$schema"; then
    pass "share/$program/slidewright-outline.schema.json"
else
    fail "$schema is missing or is no JSON Schema"
fi

# The desktop entry: no errors and no warnings.
desktop=$share/applications/$app_id.desktop
if [ -f "$desktop" ]; then
    out=$(desktop-file-validate "$desktop" 2>&1); rc=$?
    if [ $rc -ne 0 ] || grep -qiE 'error|warning' <<<"$out"; then
        fail "desktop-file-validate $desktop (exit $rc): $out"
    else
        pass "desktop-file-validate ${out:+($out)}"
    fi
    for want in "Exec=$program %F" "Icon=$app_id" "Name=Slidewright Converter" "Terminal=false" "Type=Application" \
                "StartupWMClass=$program"; do
        grep -qxF "$want" "$desktop" || fail "$desktop has no line $want"
    done
    mimes=$(sed -n 's/^MimeType=//p' "$desktop")
    for type in application/vnd.ms-powerpoint \
                application/vnd.openxmlformats-officedocument.presentationml.presentation \
                application/vnd.ms-powerpoint.presentation.macroEnabled.12 \
                "$project_type"; do
        [[ ";$mimes" == *";$type;"* ]] || fail "$desktop: MimeType lacks $type"
    done
else
    fail "$desktop is missing"
fi

# The AppStream metainfo, alone and together with the installed tree
# (desktop entry, icons); --no-net keeps it off the network.
metainfo=$share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ]; then
    if out=$(appstreamcli validate --no-net --explain "$metainfo" 2>&1); then
        pass "appstreamcli validate --no-net"
    else
        fail "appstreamcli validate --no-net $metainfo: $out"
    fi
    if out=$(appstreamcli validate-tree --no-net --explain "$staging" 2>&1); then
        pass "appstreamcli validate-tree --no-net"
    else
        fail "appstreamcli validate-tree --no-net $staging: $out"
    fi
else
    fail "$metainfo is missing"
fi

# The shared MIME type: well-formed XML, and the MIME database built from it
# (in a scratch copy) maps *.batch-pres2doc to the project type.
mimexml=$share/mime/packages/$app_id.xml
if [ -f "$mimexml" ]; then
    if out=$(xmllint --noout "$mimexml" 2>&1); then
        pass "xmllint --noout"
    else
        fail "xmllint $mimexml: $out"
    fi
    mimedata=$staging/mime-check
    mimedb=$mimedata/mime
    mkdir -p "$mimedb/packages"
    cp "$mimexml" "$mimedb/packages/"
    if out=$(XDG_DATA_DIRS=$mimedata update-mime-database "$mimedb" 2>&1) && [ -z "$out" ]; then
        if grep -qF ":$project_type:*.batch-pres2doc" "$mimedb/globs2"; then
            pass "update-mime-database: *.batch-pres2doc is $project_type"
        else
            fail "update-mime-database: no glob *.batch-pres2doc for $project_type in globs2"
        fi
    else
        fail "update-mime-database $mimedb: $out"
    fi
else
    fail "$mimexml is missing"
fi

# The icons: the scalable one, and a PNG of the stated size for each size.
svg=$share/icons/hicolor/scalable/apps/$app_id.svg
if [ -f "$svg" ] && xmllint --noout "$svg" 2>/dev/null && grep -q '<svg' "$svg"; then
    pass "scalable icon"
else
    fail "$svg is missing or not SVG"
fi
for n in $sizes; do
    png=$share/icons/hicolor/${n}x${n}/apps/$app_id.png
    if [ ! -f "$png" ]; then
        fail "$png is missing"
        continue
    fi
    # PNG signature, then the IHDR chunk: width and height, 4 bytes each, big-endian.
    sig=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
    w=$(( (w1 << 24) | (w2 << 16) | (w3 << 8) | w4 ))
    h=$(( (h1 << 24) | (h2 << 16) | (h3 << 8) | h4 ))
    if [ "$sig" = 89504e470d0a1a0a ] && [ "$w" -eq "$n" ] && [ "$h" -eq "$n" ]; then
        pass "${n}x${n} icon"
    else
        fail "$png is not a ${n}x${n} PNG (signature $sig, ${w}x${h})"
    fi
done

# Presentations stay with the desktop's own program. The desktop entry offers
# the program for them ("Open with"), with the lowest preference, and the
# install records no default; so xdg-mime, with the installed share/ first in
# XDG_DATA_DIRS, still answers the office suite's entry for them, as a
# desktop sees it: its own data folder holding the office suite (stated
# preference 5, as LibreOffice's entries do) and the files made by
# update-desktop-database, in a home and configuration of its own.
presentation_types="application/vnd.ms-powerpoint
application/vnd.openxmlformats-officedocument.presentationml.presentation
application/vnd.ms-powerpoint.presentation.macroEnabled.12"
recorded=$(find "$staging" -path "$staging/desktop" -prune -o \
    \( -name '*mimeapps.list' -o -name '*defaults.list' -o -name mimeinfo.cache \) -print)
[ -z "$recorded" ] || fail "the install records default programs: $recorded"

desk=$staging/desktop
system=$desk/usr/share
office=fake-office-impress.desktop
mkdir -p "$system/applications" "$desk/bin" "$desk/home/.config"
printf '#!/bin/sh\nexit 0\n' >"$desk/bin/fake-office"
chmod +x "$desk/bin/fake-office"
cat >"$system/applications/$office" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Fake Office Impress
Exec=fake-office --impress %U
TryExec=fake-office
Categories=Office;Presentation;
MimeType=$(tr '\n' ';' <<<"$presentation_types");
InitialPreference=5
DESKTOP

# default_for DESKTOP_NAME TYPE: the entry xdg-mime answers for TYPE.
default_for() {
    env -i PATH="$desk/bin:/usr/bin:/bin" HOME="$desk/home" XDG_CONFIG_HOME="$desk/home/.config" \
        XDG_CONFIG_DIRS="$desk/etc/xdg" XDG_DATA_HOME="$desk/home/.local/share" \
        XDG_DATA_DIRS="$share:$system" XDG_CURRENT_DESKTOP="$1" xdg-mime query default "$2" 2>&1
}
# expect_defaults CASE DESKTOP_NAME: presentations go to the office suite,
# project files to the program (so the query does see the installed entry).
expect_defaults() {
    local case=$1 name=$2 type got ok=1
    for type in $presentation_types; do
        got=$(default_for "$name" "$type")
        [ "$got" = "$office" ] || { fail "$case: xdg-mime query default $type answers '$got', not $office"; ok=0; }
    done
    got=$(default_for "$name" "$project_type")
    [ "$got" = "$app_id.desktop" ] || { fail "$case: xdg-mime query default $project_type answers '$got'"; ok=0; }
    [ $ok -eq 1 ] && pass "xdg-mime: $case"
}
index() { update-desktop-database "$1" || fail "update-desktop-database $1"; }
user_choice='[Default Applications]'
for type in $presentation_types; do user_choice+=$'\n'"$type=$office;"; done

# The office suite as its package installed it (indexed), the program just
# installed into its prefix.
index "$system/applications"
expect_defaults "office suite indexed, the program's prefix not" X-Generic
# Nothing indexed: xdg-mime ranks the entries by their stated preference.
rm -f "$system/applications/mimeinfo.cache"
expect_defaults "nothing indexed" X-Generic
# Both indexed (update-desktop-database run on the prefix too); the desktop
# keeps the user's choice, or its own default list (GNOME's gnome-mimeapps.list).
index "$system/applications"
index "$share/applications"
printf '%s\n' "$user_choice" >"$desk/home/.config/mimeapps.list"
expect_defaults "both indexed, the user's choice in mimeapps.list" X-Generic
rm "$desk/home/.config/mimeapps.list"
printf '%s\n' "$user_choice" >"$system/applications/gnome-mimeapps.list"
expect_defaults "both indexed, the desktop's gnome-mimeapps.list" GNOME
rm "$system/applications/gnome-mimeapps.list" "$share/applications/mimeinfo.cache"
# One applications folder for both, as a distribution package installs the
# program beside the office suite.
cp "$share/applications/$app_id.desktop" "$system/applications/"
index "$system/applications"
expect_defaults "one indexed folder for both" X-Generic

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "every installed desktop file checks out"
