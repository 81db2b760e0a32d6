#!/usr/bin/env python3
"""Writes the trazen and trazen_poly program cases under tests/programs/<deliverable>/<case>/;
the cases are listed in trazen_cases/make_cases.py and every expected byte comes from the model
beside it (trazen_cases/), nothing from the programs' own output.
Run: python3 tests/pointfile/make_program_cases.py [--check]
"""
import os
import runpy
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import program_cases  # noqa: E402

if __name__ == "__main__":
    runpy.run_path(os.path.join(HERE, "trazen_cases", "make_cases.py"), run_name="cases")
    program_cases.finish(["trazen", "trazen_poly"])
