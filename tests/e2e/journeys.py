"""Journeys through the shipped window, each as a player takes it.

Run by run-journeys.sh under an X server with a private session bus; each
journey starts the built program on its own copy of the bundled data.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import driver as d  # noqa: E402

BUILD = os.environ["ORVALIS_E2E_BUILD"]
# The installed layout's program, when this run is about it.
INSTALLED = os.environ.get("ORVALIS_E2E_INSTALLED", "")


def cli_price(cli, path):
    """What orvalis-cli says a ship file costs."""
    out = subprocess.run([cli, "price", path], capture_output=True, text=True, check=True).stdout
    return out.split("\t")[0].strip()


def pdf_words(path):
    """Every word of a PDF as (page, word, left, top, right, bottom), in points."""
    html = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True,
                          check=True).stdout
    words = []
    for page, body in enumerate(html.split("<page ")[1:], start=1):
        for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                             r'yMax="([\d.]+)">([^<]*)</word>', body):
            words.append((page, m.group(5)) + tuple(float(m.group(i)) for i in range(1, 5)))
    return words


class Journey(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="orvalis-e2e-")
        self.dir = os.path.join(self.work, "orvalis")
        self.env = {"XDG_CONFIG_HOME": os.path.join(self.work, "config"),
                    "XDG_DATA_HOME": os.path.join(self.work, "data"),
                    "HOME": os.path.join(self.work, "home")}
        for folder in self.env.values():
            os.makedirs(folder)
        self.program = d.copy_program(BUILD, self.dir)
        self.cli = os.path.join(self.dir, "orvalis-cli")
        self.run_ = None

    def tearDown(self):
        if self.run_ is not None:
            self.run_.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, *files, program=None):
        self.run_ = d.Program(program or self.program, self.dir,
                              args=[os.path.join(self.dir, f) for f in files], env=self.env)
        return self.run_

    def file(self, name):
        return os.path.join(self.dir, name)

    def points(self, p):
        return d.text(p.labelled("Points"))

    def wait_file(self, path):
        return d.wait_for(lambda: os.path.isfile(path), "the file %s" % path)

    def type_over(self, p, box, text):
        """Types `text` over what `box` holds, as a player selects it all and types."""
        p.focus(box)
        p.key("End")
        p.key("Home", ("Shift",))
        p.type(text)
        d.wait_for(lambda: d.text(box) == text, "%r typed (the box reads %r)" % (text, d.text(box)))

    def choose_file(self, p, path):
        """Answers the file chooser the program put up with a typed path."""
        chooser = p.dialog()
        self.type_over(p, p.labelled("File name:", root=chooser), path)
        p.key("Return")
        d.wait_for(lambda: not d.showing(chooser), "the file chooser to close")

    # ----- the journeys

    def test_first_ship_priced_saved_and_reopened_at_the_same_price(self):
        p = self.start()
        p.menu("File", "New Ship")
        p.fill("Ship Class", "Pathfinder")
        p.choose("Ship Type", "Warden")
        plain = d.wait_for(lambda: self.points(p), "a price")
        p.choose("Armor", "Plated")
        armored = d.wait_for(lambda: self.points(p) != plain and self.points(p), "the price to follow")
        self.assertGreater(int(armored), int(plain))

        p.menu("File", "Save Ship")
        path = self.file("Pathfinder.osf")
        self.wait_file(path)
        p.get("label", "Saved Pathfinder.osf")
        self.assertEqual(cli_price(self.cli, path), armored)
        p.menu("File", "Close Ship")
        d.wait_for(lambda: self.points(p) == "", "the design to close")

        p.menu("File", "Load Ship")
        self.choose_file(p, path)
        d.wait_for(lambda: d.text(p.labelled("Ship Class")) == "Pathfinder", "the design back")
        self.assertEqual(self.points(p), armored)
        self.assertEqual(d.name(p.labelled("Armor")), "Plated")

    def edit_rules(self, old, new):
        """Changes Concord.fdf on disk as an editor does: a new file renamed over it."""
        path = self.file("Concord.fdf")
        with open(path, "rb") as f:
            rules = f.read()
        self.assertIn(old.encode(), rules)
        with open(path + ".new", "wb") as f:
            f.write(rules.replace(old.encode(), new.encode(), 1))
        os.replace(path + ".new", path)

    def total(self, p):
        return d.name(p.labelled("Total"))

    def test_rules_edited_on_disk_reprice_the_open_design_and_roster(self):
        p = self.start("Lamplighter.osf", "Greyreach Patrol.ofr")
        d.wait_for(lambda: self.total(p) == "1190 / 1200 points", "the roster's total")
        p.tab("Ships")
        d.wait_for(lambda: self.points(p) == "120", "the Warden's price")

        # The Warden's hull costs 5 more: the design and the roster's three follow.
        self.edit_rules("Name=Warden\nPoints=55", "Name=Warden\nPoints=60")
        d.wait_for(lambda: self.points(p) == "125", "the design's new price")
        self.assertEqual(cli_price(self.cli, self.file("Lamplighter.osf")), "125")
        status = d.wait_for(lambda: next((n for n in d.walk(p.get("status bar"))
                                          if d.role(n) == "label" and d.showing(n)
                                          and "Lamplighter" in d.name(n)), None),
                            "the reload line naming the design")
        self.assertIn("120", d.name(status))
        p.tab("Fleets")
        d.wait_for(lambda: self.total(p) == "1205 / 1200 points", "the roster's new total")

        # F5 reads them again at once; Price Changes tells what moved.
        self.edit_rules("Name=Warden\nPoints=60", "Name=Warden\nPoints=50")
        p.key("F5")
        d.wait_for(lambda: self.total(p) == "1175 / 1200 points", "the total after F5")
        p.tab("Ships")
        d.wait_for(lambda: self.points(p) == "115", "the design's price after F5")
        p.menu("Rules", "Price Changes...")
        changes = p.dialog("Price Changes")
        d.wait_for(lambda: any(d.name(n) == "Lamplighter.osf" for n in d.walk(changes)),
                   "Lamplighter.osf among the price changes")

        # A points system dropped into the folder is offered once it is read.
        with open(self.file("Concord.fdf"), "rb") as f:
            rules = f.read()
        with open(self.file("Harbour.fdf"), "wb") as f:
            f.write(rules.replace(b"Name=Tidewake Concord", b"Name=Harbour Rules", 1))
        p.key("F5")
        p.menu(("Points System", "Tidewake Concord"))
        systems = p.dialog("Point Systems")
        d.wait_for(lambda: any(d.name(n) == "Harbour Rules" for n in d.walk(systems)),
                   "the new system in the chooser")
        p.press("Cancel", systems)

    def test_a_rules_edit_shows_what_it_does_before_it_is_saved(self):
        p = self.start("Lamplighter.osf")
        d.wait_for(lambda: self.points(p) == "120", "the Warden's price")
        p.tab("Rules")
        p.get("label", "No price changes")

        # The Warden's hull 15 dearer, typed over the old figure.
        p.menu("Edit", "Find...")
        find = p.labelled("Find")
        d.wait_for(lambda: d.states(find).contains(d.Atspi.StateType.FOCUSED), "the find box")
        p.type("Points=55")
        d.wait_for(lambda: d.text(find) == "Points=55", "the typed search")
        p.key("Return")
        p.key("Escape")
        editor = p.get("text", "Rules text")
        d.wait_for(lambda: d.states(editor).contains(d.Atspi.StateType.FOCUSED), "the editor")
        p.type("Points=70")
        p.get("label", "1 ship dearer; Greyreach Patrol 1190 \u2192 1235, over its limit, 1 new problem")
        with open(self.file("Concord.fdf"), "rb") as f:
            self.assertNotIn(b"Points=70", f.read(), "nothing saved yet")

        p.menu("File", "Save")
        def saved():
            with open(self.file("Concord.fdf"), "rb") as f:
                return b"Name=Warden\nPoints=70" in f.read()
        d.wait_for(saved, "the edit saved")
        p.tab("Ships")
        d.wait_for(lambda: self.points(p) == "135", "the design repriced after the save")
        self.assertEqual(cli_price(self.cli, self.file("Lamplighter.osf")), "135")

    def test_a_design_opened_from_the_library(self):
        p = self.start()
        p.tab("Library")
        p.select_row("Ships", "Stormcrown")
        p.press("Open")
        d.wait_for(lambda: d.name(p.get("page tab list")) == "Ships", "the Ships page")
        d.wait_for(lambda: d.text(p.labelled("Ship Class")) == "Stormcrown", "the design open")
        self.assertEqual(self.points(p), cli_price(self.cli, self.file("Stormcrown.osf")))
        self.assertIn("Stormcrown", d.name(p.window))

    def test_a_file_that_is_no_ship_file_leaves_the_open_design(self):
        p = self.start("Lamplighter.osf")
        d.wait_for(lambda: self.points(p) == "120", "the Warden's price")
        junk = self.file("Junk.osf")
        with open(junk, "wb") as f:
            f.write(bytes(range(256)) * 4)

        p.menu("File", "Load Ship")
        self.choose_file(p, junk)
        message = p.dialog()
        said = d.wait_for(lambda: next((d.name(n) for n in d.walk(message)
                                        if "is not a ship file" in d.name(n)), None),
                          "the message naming the file")
        self.assertIn("Junk.osf is not a ship file", said)
        p.press("OK", message)
        d.wait_for(lambda: not d.showing(message), "the message to close")
        self.assertEqual(d.text(p.labelled("Ship Class")), "Lamplighter")
        self.assertEqual(self.points(p), "120")
        self.assertIn("Lamplighter", d.name(p.window))

    def test_a_roster_follows_the_rename_of_a_design_it_fields(self):
        p = self.start("Greyreach Patrol.ofr")
        d.wait_for(lambda: self.total(p) == "1190 / 1200 points", "the roster's total")
        p.tab("Library")
        p.select_row("Ships", "Lamplighter")
        p.key("F2")
        rename = p.dialog("Rename")
        self.type_over(p, p.labelled("New class name:", root=rename), "Lamplighter Refit")
        p.key("Return")

        # The roster is named before anything is renamed.
        question = p.dialog("Orvalis")
        d.wait_for(lambda: any("Greyreach Patrol" in d.name(n) and "Lamplighter Refit" in d.name(n)
                               for n in d.walk(question)), "the question naming the roster")
        p.press("Yes", question)
        self.wait_file(self.file("Lamplighter Refit.osf"))
        roster = self.file("Greyreach Patrol.ofr")

        def fielded():
            with open(roster, "rb") as f:
                return b"[Ship]=3,Lamplighter Refit\r\n" in f.read()
        d.wait_for(fielded, "the roster file naming the new design")
        self.assertFalse(os.path.exists(self.file("Lamplighter.osf")))
        fleet = subprocess.run([self.cli, "fleet", roster], capture_output=True, text=True)
        self.assertIn("total\t1190\n", fleet.stdout, fleet.stdout + fleet.stderr)
        self.assertNotIn("no ship file", fleet.stdout + fleet.stderr)

        # The open roster took the new name as one step of its Undo.
        p.tab("Fleets")
        d.wait_for(lambda: self.total(p) == "1190 / 1200 points", "the roster's total kept")
        p.menu("Edit", "Undo Rename Ship Class")
        d.wait_for(lambda: self.total(p) != "1190 / 1200 points", "the old name back, unfound")

    def test_game_pack_exported_as_pdf_names_the_roster(self):
        p = self.start("Greyreach Patrol.ofr")
        d.wait_for(lambda: self.total(p) == "1190 / 1200 points", "the roster")
        p.menu("File", "Export PDF...")
        target = os.path.join(self.work, "Patrol sheet.pdf")
        self.choose_file(p, target)
        self.wait_file(target)
        # Written whole before it is renamed into place, so it can be read now.
        words = subprocess.run(["pdftotext", target, "-"], capture_output=True, text=True,
                               check=True).stdout
        self.assertIn("Greyreach Patrol", words)
        self.assertIn("Lamplighter", words)

    def test_game_pack_pdf_prints_every_card_at_one_size(self):
        p = self.start("Greyreach Patrol.ofr")
        d.wait_for(lambda: self.total(p) == "1190 / 1200 points", "the roster")
        p.menu("File", "Export PDF...")
        target = os.path.join(self.work, "Patrol.pdf")
        self.choose_file(p, target)
        self.wait_file(target)
        cards = [w for w in pdf_words(target) if w[0] >= 2]
        names = {w[1]: w[5] - w[3] for w in cards
                 if w[1] in ("Lamplighter", "Stormcrown", "Emberwick")}
        self.assertEqual(sorted(names), ["Emberwick", "Lamplighter", "Stormcrown"])
        # A 12 pt class name is at least 12 pt tall, its card's words at least 8 pt.
        tallest = max(names.values())
        self.assertGreaterEqual(tallest, 12, names)
        for name, height in names.items():
            self.assertAlmostEqual(height, tallest, delta=0.05, msg=name)
        smallest = min(cards, key=lambda w: w[5] - w[3])
        self.assertGreaterEqual(smallest[5] - smallest[3], tallest * 8 / 12 - 0.05, smallest)

    def test_first_fleet_from_the_bundled_list_saved_and_reopened(self):
        p = self.start()
        p.tab("Fleets")
        p.menu("File", "New Fleet")
        problems = p.labelled("Problems")
        d.wait_for(lambda: any(d.name(n) == "Line of Battle: no squadron, at least 1"
                               for n in d.walk(problems)), "the empty line of battle named")
        p.select_row("Roster", "Line of Battle")
        p.press("Add Squadron")
        p.select_row("Roster", "Squadron 1")
        p.press("Add Ship...")
        chooser = p.dialog("Add Ship")
        p.select_row("Ship class", "Lamplighter", root=chooser)
        p.press("OK", chooser)
        d.wait_for(lambda: self.total(p).startswith("120"), "the total of one Warden")
        d.wait_for(lambda: not any(d.name(n).startswith("Line of Battle: no squadron")
                                   for n in d.walk(problems)), "that problem gone")
        self.assertTrue(any("squadron 1: 1 ship" in d.name(n) for n in d.walk(problems)),
                        "a squadron of one ship is below its size: %s" %
                        [d.name(n) for n in d.walk(problems)])

        p.menu("File", "Save Fleet")
        target = self.file("First Patrol.ofr")
        self.choose_file(p, target)
        self.wait_file(target)
        p.get("label", "Saved First Patrol.ofr")
        total = self.total(p)
        p.menu("File", "Close Fleet")
        d.wait_for(lambda: self.total(p) != total, "the roster to close")
        p.menu("File", "Load Fleet")
        self.choose_file(p, target)
        d.wait_for(lambda: self.total(p) == total, "the same total back")
        self.assertIn("First Patrol", d.name(p.window))

    def system_of(self, name):
        with open(self.file(name), "rb") as f:
            return re.search(rb"^System=(.*?)\r?$", f.read(), re.M).group(1).decode()

    def test_a_system_switched_on_one_page_leaves_the_other_pages_document(self):
        p = self.start("Greyreach Patrol.ofr", "Cinderwake.osf")
        d.wait_for(lambda: self.points(p) == "115", "Cinderwake under Ashen Meridian")
        p.tab("Fleets")
        d.wait_for(lambda: self.total(p) == "1190 / 1200 points", "the roster")

        # The design goes to Tidewake Concord, which has no fleet for it.
        p.tab("Ships")
        p.menu(("Points System", "Ashen Meridian"))
        systems = p.dialog("Point Systems")
        p.select_row("Point Systems", "Tidewake Concord", root=systems)
        p.press("OK", systems)
        d.wait_for(lambda: self.points(p) != "115", "the design repriced")
        p.tab("Fleets")
        d.wait_for(lambda: self.total(p) == "1190 / 1200 points", "the roster as it was")
        p.tab("Ships")
        p.menu("Edit", ("Undo", "Undo Change Points System"))
        d.wait_for(lambda: self.points(p) == "115", "the design back under its own system")

        # Each saves under its own system.
        p.menu("File", "Save Ship")
        p.get("label", "Saved Cinderwake.osf")
        p.tab("Fleets")
        p.menu("File", "Save Fleet")
        p.get("label", "Saved Greyreach Patrol.ofr")
        self.assertEqual(self.system_of("Cinderwake.osf"), "Ashen Meridian")
        self.assertEqual(self.system_of("Greyreach Patrol.ofr"), "Tidewake Concord")

    @unittest.skipUnless(INSTALLED, "no installed layout given")
    def test_the_installed_program_fills_the_data_folder_and_prices_from_it(self):
        p = self.start(program=INSTALLED)
        data = os.path.join(self.env["XDG_DATA_HOME"], "Orvalis")
        self.assertTrue(os.path.isfile(os.path.join(data, "Concord.fdf")))
        p.tab("Library")
        p.select_row("Ships", "Lamplighter")
        p.press("Open")
        d.wait_for(lambda: self.points(p) == "120", "the Warden's price")
        p.menu("File", "Save Ship As...")
        naming = p.dialog()
        self.type_over(p, p.labelled("Ship Class", root=naming), "Lamplighter II")
        p.key("Return")
        self.wait_file(os.path.join(data, "Lamplighter II.osf"))
        self.assertFalse(os.path.exists(self.file("Lamplighter II.osf")))


if __name__ == "__main__":
    d.enable_accessibility()
    unittest.main(verbosity=2, warnings="ignore")
