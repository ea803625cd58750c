#!/usr/bin/python3
"""The true sky's job done by a plain PyEphem loop: the change of the topocentric Sun distance
over every UTC hour of a year at ten sites, in km/h, as CSV on standard output. A yardstick for
the program's own `scan --true-sky --format csv` of the same sites and year:

  bench/pyephem_true_sky.py [YEAR] > /dev/null
  heliovel scan --site 46,124 --site 40.7,74 --site -33.87,-151.21 --site 52.52,-13.4 \
      --site 35.68,-139.69 --site 64.13,21.9 --site -54.8,68.3 --site 1.35,-103.82 \
      --site 19.43,99.13 --site -1.29,-36.82 --from YEAR-01-01 --to YEAR-12-31 --true-sky --format csv

Each instant is computed once per site (the end of one hour is the start of the next), with the
observer at the site and no refraction (PyEphem then gives the Sun's distance from the
observer). PyEphem keeps that distance in single precision, about 9 km, so its changes are
coarse: the loop is a measure of the work, not of the figures. Debian: python3-ephem.
"""

import sys

import ephem

KM_PER_AU = 149597870.7
# The sites as the program takes them: latitude north, longitude west positive, at sea level.
SITES = [(46, 124), (40.7, 74), (-33.87, -151.21), (52.52, -13.4), (35.68, -139.69), (64.13, 21.9), (-54.8, 68.3),
         (1.35, -103.82), (19.43, 99.13), (-1.29, -36.82)]


def main():
    year = int(sys.argv[1]) if len(sys.argv) > 1 else 1995
    start = ephem.Date(f"{year}/1/1 00:00:00")
    hours = int(round((ephem.Date(f"{year + 1}/1/1 00:00:00") - start) * 24))
    out = sys.stdout
    out.write("utc,site,topocentric_kmh\n")
    for number, (lat, lon_west) in enumerate(SITES, 1):
        observer = ephem.Observer()
        observer.lat = str(lat)
        observer.lon = str(-lon_west)
        observer.elevation = 0
        observer.pressure = 0
        sun = ephem.Sun()
        observer.date = start
        sun.compute(observer)
        before = sun.earth_distance * KM_PER_AU
        for h in range(hours):
            observer.date = start + (h + 1) * ephem.hour
            sun.compute(observer)
            after = sun.earth_distance * KM_PER_AU
            out.write(f"{ephem.Date(start + h * ephem.hour)},{number},{after - before!r}\n")
            before = after


if __name__ == "__main__":
    main()
