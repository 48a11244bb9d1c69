#!/bin/sh
# The camera library's folders include each other one way only: common <- imaging, properties <- access.
# Prints every include that goes against it and fails.
#   include_direction.sh SOURCE_DIR
camera="$1/camera"
status=0
refuse() {
  folder=$1
  shift
  for other in "$@"; do
    if grep -rn "#include \"$other/" "$camera/$folder"; then status=1; fi
  done
}
refuse common access imaging properties editor
refuse imaging access properties editor
refuse properties access imaging editor
exit $status
