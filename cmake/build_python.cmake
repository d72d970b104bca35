# The build's one Python, Debian's own: it writes bytes of the programs (the load
# configuration), the banners' text and the release zip, and the build info names it. Never
# whichever python3 comes first on PATH (a pyenv or virtual environment), whose version and
# modules nobody rebuilding the release would know.
find_program(QB_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
