"""The campaign's stages of regions 2 to 10 as shape and wave parameters, read by draft_map.py and
draft_waves.py. Region 1 is hand-made and not listed here.

Change a stage here and run
    tools/draft_map.py --campaign --only R      (maps of region R)
    tools/draft_waves.py --only R               (wave sets of region R)
then look at the stage on the round screen and play it with `simulate --all`.
"""

# The landscape, mechanic and names of each region; the boss stage carries the region's name.
REGIONS = {
    2: dict(theme="forest", name="Dunkelwald", storm="", hazard="",
            mechanic_text="Nebelbänke ziehen über den Wald: Türme darin −20 % Reichweite"),
    3: dict(theme="snow", name="Kristallgipfel", storm="", hazard="",
            mechanic_text="Magische Kristalle: +15 % Reichweite · Eisflächen: Feinde schneller"),
    4: dict(theme="desert", name="Glutwüste", storm="Sandsturm", hazard="",
            mechanic_text="Jede 4. Welle ein Sandsturm: −25 % Reichweite · Treibsand bremst"),
    5: dict(theme="volcano", name="Feuerberg", storm="", hazard="Lava",
            mechanic_text="Lava bricht aus und beschädigt Türme in der Nähe"),
    6: dict(theme="swamp", name="Nebelmoor", storm="", hazard="",
            mechanic_text="Nebel über dem Moor: Türme darin −20 % Reichweite · Schlamm bremst"),
    7: dict(theme="coast", name="Sturmküste", storm="Seesturm", hazard="",
            mechanic_text="Jede 4. Welle ein Seesturm: −25 % Reichweite für alle Türme"),
    8: dict(theme="sky", name="Wolkeninseln", storm="", hazard="",
            mechanic_text="Himmelskristalle: Türme daneben +15 % Reichweite"),
    9: dict(theme="shadow", name="Schattenreich", storm="", hazard="",
            mechanic_text="Schattennebel: Türme darin −20 % Reichweite"),
    10: dict(theme="celestial", name="Himmelsthron", storm="", hazard="Sternenfeuer",
             mechanic_text="Sternenfeuer schlägt ein und beschädigt Türme · Sternenpfade: Feinde schneller"),
}

# Monsters by role. Every wave set names roles, and these ids fill them from the region's own
# monsters (PLANNED); roles a region has no monster of keep region 1's.
ROLES_REGION_1 = dict(swarm="goblin", runner="wolf_rider", bomber="goblin_bomber", brute="orc", flyer="harpy",
                      caster="shaman", boss="goblin_chief")
PLANNED = {
    2: dict(ROLES_REGION_1, swarm="shroomling", brute="forest_troll", boss="mushroom_king"),
    3: dict(ROLES_REGION_1, swarm="skeleton", runner="ice_wolf", flyer="ghost", brute="ghost_knight",
            boss="bone_colossus"),
    4: dict(ROLES_REGION_1, runner="scorpion", brute="mummy", bomber="sand_digger", boss="scorpion_queen"),
    5: dict(ROLES_REGION_1, swarm="fire_imp", brute="stone_golem", bomber="lava_golem", flyer="drake",
            boss="lava_giant"),
    6: dict(ROLES_REGION_1, swarm="shroomling", brute="forest_troll", runner="shadow_runner", flyer="ghost",
            boss="ogre_king"),
    7: dict(ROLES_REGION_1, runner="scorpion", bomber="sand_digger", brute="ghost_knight", flyer="drake",
            boss="sandworm_mother"),
    8: dict(ROLES_REGION_1, flyer="drake", runner="ice_wolf", brute="stone_golem", caster="ghost", boss="grak"),
    9: dict(ROLES_REGION_1, swarm="skeleton", runner="shadow_runner", flyer="ghost", brute="ghost_knight",
            caster="mummy", boss="lich"),
    10: dict(ROLES_REGION_1, swarm="fire_imp", runner="shadow_runner", flyer="drake", brute="lava_golem",
             bomber="stone_golem", caster="ghost", boss="pyraxis"),
}

ROSTER = PLANNED

BOSS_LEVELS = {1: "map_01_sonnental", 2: "map_02_wald", 3: "map_03_kristall", 4: "map_04_wueste",
               5: "map_05_vulkan"}


def level_path(region, stage):
    if stage == 5 and region in BOSS_LEVELS:
        return "data/levels/" + BOSS_LEVELS[region]
    return "data/levels/m%02d_l%d" % (region, stage)


def waves_path(region, stage):
    if stage == 5 and region in BOSS_LEVELS:
        return "data/waves/map_%02d_waves" % region
    return "data/waves/m%02d_l%d_waves" % (region, stage)


# One line per stage: names, shape (portals, routes, chokes, water, bends, citadel) and the wave
# plan's knobs (waves, size, growth, hp_mult). Later regions bring more routes, more waves and
# tougher monsters.
S = dict
STAGES = [
    # --- 2 forest: fog
    S(region=2, stage=1, name="Waldrand", desc="Am Waldrand wird es still.\nPilze leuchten zwischen den Wurzeln.",
      portals="W", routes=1, chokes=1, water="none", bends=3, seed=21),
    S(region=2, stage=2, name="Moosbach", desc="Ein Bach teilt den Wald.\nÜber zwei Stege kommen die Feinde.",
      portals="W0.25,W0.75", routes=2, chokes=1, water="river_v", bends=2, seed=22),
    S(region=2, stage=3, name="Eichenhain", desc="Alte Eichen stehen dicht.\nZwischen ihnen gabelt sich der Weg.",
      portals="W", routes=2, chokes=1, water="none", bends=2, seed=23, hills=3),
    S(region=2, stage=4, name="Nordpfad", desc="Aus dem Norden bricht ein zweites Portal auf.",
      portals="W,N0.55", routes=2, chokes=1, water="lake", bends=2, seed=24),
    S(region=2, stage=5, name="Dunkelwald", desc="Im Herzen des Dunkelwalds.\nDer Pilzkönig erhebt sich aus dem Moos.",
      portals="W0.2,W0.8", routes=3, chokes=2, water="none", bends=2, seed=25),
    # --- 3 snow: crystals and ice
    S(region=3, stage=1, name="Frostpass", desc="Ein schmaler Pass durch den Schnee.\nEis macht die Feinde schnell.",
      portals="W", routes=1, chokes=1, water="river_h", bends=2, seed=31),
    S(region=3, stage=2, name="Gletscherzunge", desc="Der Gletscher schiebt sich ins Tal.\nZwei Portale, ein Ziel.",
      portals="N0.3,S0.3", routes=2, chokes=1, water="none", bends=2, seed=32, min_length=34),
    S(region=3, stage=3, name="Eisfälle", desc="Gefrorene Wasserfälle säumen den Weg.",
      portals="W", routes=2, chokes=2, water="none", bends=2, seed=33),
    S(region=3, stage=4, name="Kristallhöhlen", desc="Kristalle wachsen aus dem Eis.\nDrei Wege führen zur Zitadelle.",
      portals="W0.2,W0.8", routes=3, chokes=1, water="lake", bends=2, seed=34),
    S(region=3, stage=5, name="Kristallgipfel", desc="Auf dem Gipfel knirscht das Eis.\nDer Knochenkoloss steigt herab.",
      portals="W,N0.6,S0.6", routes=3, chokes=1, water="none", bends=2, seed=35, min_length=34),
    # --- 4 desert: sandstorm and quicksand
    S(region=4, stage=1, name="Dünenmeer", desc="Endlose Dünen unter sengender Sonne.",
      portals="W", routes=1, chokes=1, water="none", bends=3, seed=41),
    S(region=4, stage=2, name="Oase", desc="Die letzte Oase vor der Wüste.\nDie Feinde kommen aus dem Osten.",
      portals="E", citadel="W", routes=2, chokes=1, water="lake", bends=2, seed=42),
    S(region=4, stage=3, name="Schluchtweg", desc="Eine tiefe Schlucht bündelt die Wege.",
      portals="W0.2,W0.8", routes=2, chokes=2, water="none", bends=2, seed=43),
    S(region=4, stage=4, name="Ruinenfeld", desc="Zwischen alten Ruinen verlaufen drei Pfade.",
      portals="W0.2,W0.8", routes=2, chokes=0, water="river_v", bends=3, seed=44, min_length=36),
    S(region=4, stage=5, name="Glutwüste", desc="Im Glutkessel der Wüste.\nDie Skorpionkönigin gräbt sich hervor.",
      portals="W0.2,W0.8,N0.5", routes=3, chokes=1, water="none", bends=2, seed=45, min_length=34),
    # --- 5 volcano: lava
    S(region=5, stage=1, name="Aschefeld", desc="Asche bedeckt das Land.\nDer Boden glüht.",
      portals="W", routes=1, chokes=1, water="river_v", bends=2, seed=51),
    S(region=5, stage=2, name="Lavastrom", desc="Ein Lavastrom durchzieht das Tal.\nNur Brücken führen hinüber.",
      portals="W0.3,W0.7", routes=2, chokes=1, water="river_v", bends=2, seed=52),
    S(region=5, stage=3, name="Schlackenhang", desc="Am Hang des Feuerbergs teilen sich die Wege.",
      portals="S0.3", routes=2, chokes=2, water="none", bends=2, seed=53, min_length=32),
    S(region=5, stage=4, name="Kraterrand", desc="Am Rand des Kraters brodelt es.\nAus zwei Portalen im Osten kommen die Feinde.",
      portals="E0.25,E0.75", citadel="W", routes=2, chokes=1, water="none", bends=3, seed=54),
    S(region=5, stage=5, name="Feuerberg", desc="Im Schlund des Feuerbergs.\nDer Lavariese erwacht.",
      portals="W0.15,W0.5,W0.85", routes=3, chokes=1, water="river_v", bends=2, seed=55),
    # --- 6 swamp: fog and mud
    S(region=6, stage=1, name="Schilfufer", desc="Schilf und schwarzes Wasser.\nDer Schlamm hält die Feinde auf.",
      portals="W", routes=1, chokes=1, water="river_h", bends=3, seed=61),
    S(region=6, stage=2, name="Irrlichtsumpf", desc="Irrlichter tanzen über dem Moor.\nZwei Wege, die sich treffen.",
      portals="N0.2,W0.7", routes=2, chokes=1, water="lake", bends=2, seed=62, min_length=34),
    S(region=6, stage=3, name="Mangroven", desc="Zwischen Mangroven teilt sich der Pfad dreimal.",
      portals="W0.25,W0.75", routes=3, chokes=1, water="none", bends=2, seed=63),
    S(region=6, stage=4, name="Moorpfade", desc="Zwei Wege durchs Moor, jeder für sich.\nEin Bach kreuzt beide.",
      portals="W0.2,W0.8", routes=2, chokes=0, water="river_v", bends=2, seed=64, min_length=36),
    S(region=6, stage=5, name="Nebelmoor", desc="Tief im Nebelmoor.\nDer Ogerkönig stapft durch den Schlamm.",
      portals="W0.2,W0.8,S0.6", routes=3, chokes=1, water="none", bends=2, seed=65),
    # --- 7 coast: sea storm
    S(region=7, stage=1, name="Klippenweg", desc="Ein Weg entlang der Klippen.\nDie Gischt spritzt hoch.",
      portals="W", routes=1, chokes=1, water="river_h", bends=2, seed=71),
    S(region=7, stage=2, name="Hafendorf", desc="Das verlassene Hafendorf.\nDie Feinde kommen über Land und Brücke.",
      portals="W0.25,W0.75", routes=2, chokes=1, water="river_v", bends=2, seed=72),
    S(region=7, stage=3, name="Leuchtturm", desc="Die Zitadelle steht am alten Leuchtturm.\nVom Meer und vom Hafen rücken sie an.",
      portals="E,N0.7", citadel="W", routes=2, chokes=1, water="none", bends=3, seed=73, min_length=30),
    S(region=7, stage=4, name="Sandbank", desc="Bei Ebbe liegt die Sandbank frei.\nDrei Portale öffnen sich.",
      portals="W0.2,W0.8,N0.45", routes=3, chokes=1, water="lake", bends=2, seed=74, min_length=32),
    S(region=7, stage=5, name="Sturmküste", desc="An der Sturmküste tobt das Meer.\nDie Sandwurm-Mutter bricht aus dem Strand.",
      portals="W0.2,W0.8", routes=4, chokes=2, water="river_v", bends=2, seed=75),
    # --- 8 sky: crystals
    S(region=8, stage=1, name="Wolkensteg", desc="Ein Steg über den Wolken.\nDer Wind pfeift.",
      portals="W", routes=1, chokes=1, water="none", bends=3, seed=81),
    S(region=8, stage=2, name="Schwebende Gärten", desc="Gärten, die in der Luft schweben.\nZwei Wege führen hinüber.",
      portals="W", routes=2, chokes=1, water="lake", bends=2, seed=82),
    S(region=8, stage=3, name="Regenbogenbrücke", desc="Die Regenbogenbrücke verbindet die Inseln.",
      portals="W", routes=2, chokes=2, water="river_v", bends=2, seed=83),
    S(region=8, stage=4, name="Sturmturm", desc="Am Sturmturm im Westen.\nDrei Wege aus zwei Portalen im Osten.",
      portals="E0.3,E0.7", citadel="W", routes=3, chokes=1, water="none", bends=2, seed=84),
    S(region=8, stage=5, name="Wolkeninseln", desc="Auf der höchsten Wolkeninsel.\nGrak stürzt vom Himmel.",
      portals="W0.15,W0.5,W0.85", routes=3, chokes=2, water="none", bends=2, seed=85),
    # --- 9 shadow: fog
    S(region=9, stage=1, name="Dämmerpfad", desc="Das Licht verblasst.\nSchatten huschen über den Weg.",
      portals="W", routes=2, chokes=1, water="none", bends=2, seed=91),
    S(region=9, stage=2, name="Violetter See", desc="Ein See aus violettem Wasser.\nDie Feinde kommen von Norden und Süden.",
      portals="N0.25,S0.25", routes=2, chokes=1, water="lake", bends=2, seed=92, min_length=34),
    S(region=9, stage=3, name="Knochenfeld", desc="Das Knochenfeld liegt still.\nDrei Pfade münden in einen.",
      portals="W0.2,W0.5,W0.8", routes=3, chokes=1, water="none", bends=2, seed=93),
    S(region=9, stage=4, name="Schattenschlucht", desc="In der Schlucht ist es dunkel wie die Nacht.",
      portals="E,S0.7", citadel="W", routes=3, chokes=2, water="river_v", bends=2, seed=94, min_length=30),
    S(region=9, stage=5, name="Schattenreich", desc="Im Thronsaal der Schatten.\nDer Lich ruft die Toten.",
      portals="W0.2,W0.8,N0.6", routes=4, chokes=1, water="none", bends=2, seed=95, min_length=34),
    # --- 10 celestial: star fire and star paths
    S(region=10, stage=1, name="Sternentor", desc="Das Sternentor öffnet sich.\nGoldenes Licht flutet den Weg.",
      portals="W0.3,W0.7", routes=2, chokes=1, water="river_v", bends=2, seed=101),
    S(region=10, stage=2, name="Goldene Auen", desc="Goldene Auen unter einem Himmel voller Sterne.",
      portals="W,N0.4", routes=3, chokes=1, water="none", bends=2, seed=102, min_length=34),
    S(region=10, stage=3, name="Mondsichel", desc="Um die Mondsichel winden sich die Pfade.",
      portals="E0.2,E0.8", citadel="W", routes=2, chokes=2, water="river_v", bends=2, seed=103),
    S(region=10, stage=4, name="Himmelstreppe", desc="Die Himmelstreppe führt hinauf.\nVier Wege, ein Ziel.",
      portals="W0.2,W0.8,S0.5", routes=4, chokes=1, water="lake", bends=2, seed=104, min_length=32),
    S(region=10, stage=5, name="Himmelsthron", desc="Am Himmelsthron entscheidet sich alles.\nPyraxis breitet die Flügel aus.",
      portals="W0.15,W0.5,W0.85,N0.6", routes=4, chokes=1, water="river_v", bends=2, seed=105, min_length=34),
]


def map_argv(st):
    """The draft_map arguments of one stage."""
    reg = REGIONS[st["region"]]
    argv = ["--portals", st["portals"], "--citadel", st.get("citadel", "E"), "--routes", str(st["routes"]),
            "--chokes", str(st["chokes"]), "--water", st["water"], "--bends", str(st["bends"]),
            "--theme", reg["theme"], "--seed", str(st["seed"]), "--obstacle-seed", str(st["seed"] * 7 + 3),
            "--name", st["name"], "--description", st["desc"], "--mechanic-text", reg["mechanic_text"],
            "--region", str(st["region"]), "--stage", str(st["stage"]),
            "--gold", str(st.get("gold", gold(st))), "--hp-mult", str(st.get("hp_mult", hp_mult(st))),
            "--wave-set", waves_path(st["region"], st["stage"]),
            "--hills", str(st.get("hills", 2)), "--min-length", str(st.get("min_length", 38))]
    if reg["storm"]:
        argv += ["--storm-name", reg["storm"]]
    if reg["hazard"]:
        argv += ["--hazard-name", reg["hazard"]]
    return argv


def gold(st):
    return 250 + 10 * (st["region"] - 1) + (20 if st["stage"] == 5 else 0)


def hp_mult(st):
    """Extra monster toughness of a stage: what tune_waves.py found, else a first guess that grows
    through the campaign."""
    import json
    import os

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stage_tuning.json")
    if os.path.exists(path):
        with open(path) as f:
            found = json.load(f).get("%d-%d" % (st["region"], st["stage"]))
        if found:
            return found
    step = (st["region"] - 2) * 5 + st["stage"] - 1
    return round(1.0 + 0.035 * step, 2)
