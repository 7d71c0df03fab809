#!/usr/bin/env bash
# Builds the Windows program and packs it with its companion files into
# build/package/QelExplorer-<version>-x64.zip and, from the same files, the per-user
# installer QelExplorer-<version>-x64.msi (installer/README.md), with the winget manifest
# for it in winget/<version>/; the version is the project's.
# Usage: scripts/package.sh [--no-build] [--out FOLDER] [--version X.Y.Z]
# --version packs the same build under another version (the installer's upgrade test).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=yes
out="$top/build/package"
version=
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build=no ;;
    --out) out=$2; shift ;;
    --version) version=$2; shift ;;
    *) echo "usage: $0 [--no-build] [--out FOLDER] [--version X.Y.Z]" >&2; exit 2 ;;
  esac
  shift
done
if [ "$build" = yes ]; then
  "$top/scripts/build.sh" windows
  # The installer's shared values come from a native tool built from the program's code.
  cmake -S "$top" -B "$top/build/native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  ninja -C "$top/build/native" qel_installer_values >/dev/null
fi
bin="$top/build/windows/bin"
header="$top/build/windows/generated/QelVersion.h"
if [ -z "$version" ]; then
  version=$(sed -n 's/^#define QEL_VERSION_\(MAJOR\|MINOR\|PATCH\) \([0-9]*\)$/\2/p' "$header" | paste -sd.)
fi
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "no version X.Y.Z (from $header or --version): '$version'" >&2; exit 1; }
name="QelExplorer-$version-x64"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$name"
files=(QelExplorer.exe qelctl.exe Morvane.exe Quandri.exe Orlimb.dll Vantrel.chm)
for file in "${files[@]}"; do
  cp "$bin/$file" "$stage/$name/"
done
# Windows' Notepad of old reads CR LF line ends only.
sed "s/@VERSION@/$version/g; s/\$/\r/" "$top/resources/PackageReadMe.txt" >"$stage/$name/ReadMe.txt"
mkdir -p "$out"
rm -f "$out/$name.zip" "$out/$name.msi"
(cd "$stage" && zip -qX -r "$out/$name.zip" "$name")
echo "$out/$name.zip"

# The installer, from the zip's files.
fail() { echo "package.sh: $*" >&2; exit 1; }
command -v wixl >/dev/null && command -v msiinfo >/dev/null && command -v msibuild >/dev/null ||
  fail "wixl, msiinfo and msibuild are needed (scripts/install-deps.sh installs them)"
values="$top/build/native/installer/qel_installer_values"
[ -x "$values" ] || fail "no $values: build it (scripts/build.sh native)"
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$top/installer/QelExplorer.wxs")
[ -n "$upgrade_code" ] || fail "no upgrade code in installer/QelExplorer.wxs"
# The product code is named by the upgrade code and the version (a name-based, SHA-1 UUID):
# every build of one version has the same code, each version its own.
hash=$(printf '%s' "$upgrade_code/$version" | sha1sum | cut -c1-32)
variant=$(printf '%x' $(( (0x${hash:16:1} & 0x3) | 0x8 )))
product_code=$(printf '%s-%s-5%s-%s%s-%s' "${hash:0:8}" "${hash:8:4}" "${hash:13:3}" "$variant" "${hash:17:3}" "${hash:20:12}" |
  tr a-f A-F)
msi_stage="$stage/msi"
cp -r "$stage/$name" "$msi_stage"
cp "$top/resources/QelExplorer.ico" "$msi_stage/"
"$values" >"$msi_stage/InstallerValues.wxi"
msi="$out/$name.msi"
# wixl finds the files named in the source in its working folder.
(cd "$msi_stage" && wixl -a x64 -D Version="$version" -D ProductCode="$product_code" -I "$msi_stage" \
  -o "$msi" "$top/installer/QelExplorer.wxs") || fail "wixl failed"
# What wixl has no element for: the verb's condition, the search for the user's verb an
# upgrade makes, the removal of the "Programs" folder the installer made (when it is empty)
# and the shortcut's task bar ID.
msibuild "$msi" -q "UPDATE \`Component\` SET \`Condition\` = 'ADDVERB <> \"0\"' WHERE \`Component\` = 'FolderVerb'"
# VERBFOUND: the caption of the user's folder verb, the key's default value.
folder_verb_key=$(sed -n 's/.*define FolderVerbKey = "\(.*\)" ?>.*/\1/p' "$msi_stage/InstallerValues.wxi")
msibuild "$msi" -q "INSERT INTO \`AppSearch\` (\`Property\`, \`Signature_\`) VALUES ('VERBFOUND', 'UsersFolderVerb')"
msibuild "$msi" -q "INSERT INTO \`RegLocator\` (\`Signature_\`, \`Root\`, \`Key\`, \`Type\`) VALUES ('UsersFolderVerb', 1, '$folder_verb_key', 2)"
msibuild "$msi" -q "INSERT INTO \`RemoveFile\` (\`FileKey\`, \`Component_\`, \`DirProperty\`, \`InstallMode\`) VALUES ('RemoveProgramsFolder', 'Program', 'ProgramsFolderOfUser', 2)"
app_id=$(sed -n 's/.*define AppUserModelId = "\(.*\)" ?>.*/\1/p' "$msi_stage/InstallerValues.wxi")
# The property key System.AppUserModel.ID: its format ID and property ID.
printf 'MsiShortcutProperty\tShortcut_\tPropertyKey\tPropVariantValue\r\ns72\ts72\ts0\ts0\r\nMsiShortcutProperty\tMsiShortcutProperty\r\nAppUserModelId\tStartMenuShortcut\t{9F4C2855-9F79-4B39-A8D0-E1D42DE1D5F3}, 5\t%s\r\n' \
  "$app_id" >"$msi_stage/MsiShortcutProperty.idt"
msibuild "$msi" -i "$msi_stage/MsiShortcutProperty.idt"

# The installer read back: the tables it needs, its version and codes, the zip's files, the
# per-user scope and the rows added above.
tables=$(msiinfo tables "$msi")
for table in Property File Component Directory Feature FeatureComponents Registry Shortcut MsiShortcutProperty \
             Upgrade RemoveFile Icon Media CustomAction InstallExecuteSequence AppSearch RegLocator; do
  grep -qx "$table" <<<"$tables" || fail "$msi has no table $table"
done
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' -v p="$1" '$1 == p { print $2 }'; }
[ "$(property ProductVersion)" = "$version" ] || fail "ProductVersion is '$(property ProductVersion)', not $version"
[ "$(property ProductCode)" = "{$product_code}" ] || fail "ProductCode is '$(property ProductCode)', not {$product_code}"
[ "$(property UpgradeCode)" = "{$upgrade_code}" ] || fail "UpgradeCode is '$(property UpgradeCode)'"
[ -z "$(property ALLUSERS)" ] || fail "ALLUSERS is set: the installer would install for all users"
word_count=$(msiinfo suminfo "$msi" | sed -n 's/^Source: \([0-9]*\).*/\1/p')
(( (word_count & 8) != 0 )) || fail "the summary does not say that no elevation is needed (Source: $word_count)"
msi_files=$(msiinfo export "$msi" File | tr -d '\r' | tail -n +4 | cut -f3 | LC_ALL=C sort)
zip_files=$(printf '%s\n' "${files[@]}" ReadMe.txt | LC_ALL=C sort)
[ "$msi_files" = "$zip_files" ] || fail "the installer's files:"$'\n'"$msi_files"$'\n'"are not the zip's:"$'\n'"$zip_files"
msiinfo export "$msi" Component | tr -d '\r' | grep -q $'^FolderVerb\t.*\tADDVERB <> "0"\t' ||
  fail "the folder verb has no ADDVERB condition"
msiinfo export "$msi" RegLocator | tr -d '\r' | grep -qxF "UsersFolderVerb"$'\t'"1"$'\t'"$folder_verb_key"$'\t\t'"2" ||
  fail "an upgrade does not look for the user's folder verb"
msiinfo export "$msi" RemoveFile | tr -d '\r' | grep -qx $'RemoveProgramsFolder\tProgram\t\tProgramsFolderOfUser\t2' ||
  fail "the uninstall does not remove the Programs folder it made"
msiinfo export "$msi" MsiShortcutProperty | tr -d '\r' | grep -q $'\tStartMenuShortcut\t.*\t'"$app_id"'$' ||
  fail "the shortcut has no task bar ID"
echo "$msi"

# The winget manifest for a later submission, filled in.
sha256=$(sha256sum "$msi" | cut -d' ' -f1 | tr a-f A-F)
manifests="$out/winget/$version"
rm -rf "$manifests"
mkdir -p "$manifests"
for template in "$top"/installer/winget/*.yaml; do
  sed -e "s/@VERSION@/$version/g" -e "s/@PRODUCT_CODE@/{$product_code}/g" -e "s/@SHA256@/$sha256/g" \
    -e "s/@UPGRADE_CODE@/{$upgrade_code}/g" -e "s|@DOWNLOAD_BASE@|${QEL_DOWNLOAD_BASE:-https://downloads.example.invalid/qel-explorer}|g" \
    "$template" >"$manifests/$(basename "$template")"
done
! grep -l '@[A-Z0-9_]*@' "$manifests"/*.yaml || fail "a winget manifest kept a placeholder"
echo "$manifests"
