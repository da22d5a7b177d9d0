#!/usr/bin/env python3
"""Writes the benchmark catalogues: the same N pairs of user-interface
messages as a quorvin translation file and as a gettext catalogue (.po, then
compiled to .mo with msgfmt), plus the lists of texts the lookups ask for.

    generate_catalogue.py OUT_DIR N [N ...]     catalogues of N pairs
    generate_catalogue.py OUT_DIR --hostile     the two hostile shapes
    generate_catalogue.py --no-mo OUT_DIR N     no .mo (no msgfmt), for the
                                                harness of the DLL

Everything is a function of N and the fixed seed, so a rerun writes the same
bytes. For each N, OUT_DIR/N/ receives
    catalogue.txt   the quorvin translation file
    catalogue.po    the gettext catalogue, with POSIX positional conversions
    pairs.tsv       english, translated, english (gettext form), translated
                    (gettext form), one pair a line, in the file's order
    order.txt       the order of the lookups: line numbers of pairs.tsv
                    (from 0), shuffled
    misses.tsv      english, english (gettext form) of texts not in the file
and OUT_DIR/locale/fr/LC_MESSAGES/quorvin-bench-N.mo the compiled catalogue.

English texts are 8 to 100 bytes, about a third hold one to three positional
specifiers (%1:s in quorvin, %1$s for gettext), and translations reorder the
arguments of many of those. Translations longer than 72 bytes are wrapped
over two lines of the quorvin file, as translators do.

The fields of the .tsv files escape backslash, tab, line feed and carriage
return as a backslash and \\, t, n or r (tsv_field; these texts hold none of them, the
converted ones of convert_catalogue.py may).
"""

import os
import re
import subprocess
import sys

SEED = 0x5155_4F52_5649_4E00

# (English, French) word lists. Verbs: base, past participle, -ing form.
VERBS = [
    ("open", "opened", "opening", "ouvrir", "ouvert", "ouverture de"),
    ("save", "saved", "saving", "enregistrer", "enregistré", "enregistrement de"),
    ("close", "closed", "closing", "fermer", "fermé", "fermeture de"),
    ("delete", "deleted", "deleting", "supprimer", "supprimé", "suppression de"),
    ("rename", "renamed", "renaming", "renommer", "renommé", "renommage de"),
    ("copy", "copied", "copying", "copier", "copié", "copie de"),
    ("move", "moved", "moving", "déplacer", "déplacé", "déplacement de"),
    ("print", "printed", "printing", "imprimer", "imprimé", "impression de"),
    ("export", "exported", "exporting", "exporter", "exporté", "exportation de"),
    ("import", "imported", "importing", "importer", "importé", "importation de"),
    ("load", "loaded", "loading", "charger", "chargé", "chargement de"),
    ("send", "sent", "sending", "envoyer", "envoyé", "envoi de"),
    ("sync", "synced", "syncing", "synchroniser", "synchronisé", "synchronisation de"),
    ("update", "updated", "updating", "mettre à jour", "mis à jour", "mise à jour de"),
    ("install", "installed", "installing", "installer", "installé", "installation de"),
    ("remove", "removed", "removing", "retirer", "retiré", "retrait de"),
    ("restore", "restored", "restoring", "restaurer", "restauré", "restauration de"),
    ("archive", "archived", "archiving", "archiver", "archivé", "archivage de"),
    ("share", "shared", "sharing", "partager", "partagé", "partage de"),
    ("upload", "uploaded", "uploading", "téléverser", "téléversé", "téléversement de"),
    ("download", "downloaded", "downloading", "télécharger", "téléchargé", "téléchargement de"),
    ("attach", "attached", "attaching", "joindre", "joint", "ajout de"),
    ("lock", "locked", "locking", "verrouiller", "verrouillé", "verrouillage de"),
    ("unlock", "unlocked", "unlocking", "déverrouiller", "déverrouillé", "déverrouillage de"),
    ("encrypt", "encrypted", "encrypting", "chiffrer", "chiffré", "chiffrement de"),
    ("compress", "compressed", "compressing", "compresser", "compressé", "compression de"),
    ("extract", "extracted", "extracting", "extraire", "extrait", "extraction de"),
    ("convert", "converted", "converting", "convertir", "converti", "conversion de"),
    ("verify", "verified", "verifying", "vérifier", "vérifié", "vérification de"),
    ("scan", "scanned", "scanning", "analyser", "analysé", "analyse de"),
    ("sort", "sorted", "sorting", "trier", "trié", "tri de"),
    ("select", "selected", "selecting", "sélectionner", "sélectionné", "sélection de"),
    ("refresh", "refreshed", "refreshing", "actualiser", "actualisé", "actualisation de"),
    ("reset", "reset", "resetting", "réinitialiser", "réinitialisé", "réinitialisation de"),
    ("configure", "configured", "configuring", "configurer", "configuré", "configuration de"),
    ("connect", "connected", "connecting", "connecter", "connecté", "connexion de"),
    ("create", "created", "creating", "créer", "créé", "création de"),
    ("duplicate", "duplicated", "duplicating", "dupliquer", "dupliqué", "duplication de"),
    ("merge", "merged", "merging", "fusionner", "fusionné", "fusion de"),
    ("split", "split", "splitting", "scinder", "scindé", "scission de"),
    ("publish", "published", "publishing", "publier", "publié", "publication de"),
    ("schedule", "scheduled", "scheduling", "planifier", "planifié", "planification de"),
    ("cancel", "cancelled", "cancelling", "annuler", "annulé", "annulation de"),
    ("pause", "paused", "pausing", "suspendre", "suspendu", "suspension de"),
    ("resume", "resumed", "resuming", "reprendre", "repris", "reprise de"),
    ("enable", "enabled", "enabling", "activer", "activé", "activation de"),
    ("disable", "disabled", "disabling", "désactiver", "désactivé", "désactivation de"),
    ("edit", "edited", "editing", "modifier", "modifié", "modification de"),
    ("preview", "previewed", "previewing", "prévisualiser", "prévisualisé", "aperçu de"),
    ("validate", "validated", "validating", "valider", "validé", "validation de"),
]

OBJECTS = [
    ("file", "files", "fichier", "fichiers"), ("folder", "folders", "dossier", "dossiers"),
    ("document", "documents", "document", "documents"), ("image", "images", "image", "images"),
    ("message", "messages", "message", "messages"), ("contact", "contacts", "contact", "contacts"),
    ("calendar", "calendars", "agenda", "agendas"), ("account", "accounts", "compte", "comptes"),
    ("profile", "profiles", "profil", "profils"), ("project", "projects", "projet", "projets"),
    ("report", "reports", "rapport", "rapports"), ("template", "templates", "modèle", "modèles"),
    ("bookmark", "bookmarks", "signet", "signets"), ("playlist", "playlists", "liste de lecture", "listes de lecture"),
    ("album", "albums", "album", "albums"), ("backup", "backups", "sauvegarde", "sauvegardes"),
    ("database", "databases", "base de données", "bases de données"), ("table", "tables", "table", "tables"),
    ("record", "records", "enregistrement", "enregistrements"), ("field", "fields", "champ", "champs"),
    ("column", "columns", "colonne", "colonnes"), ("row", "rows", "ligne", "lignes"),
    ("chart", "charts", "graphique", "graphiques"), ("page", "pages", "page", "pages"),
    ("section", "sections", "section", "sections"), ("layer", "layers", "calque", "calques"),
    ("font", "fonts", "police", "polices"), ("theme", "themes", "thème", "thèmes"),
    ("plug-in", "plug-ins", "module", "modules"), ("extension", "extensions", "extension", "extensions"),
    ("printer", "printers", "imprimante", "imprimantes"), ("device", "devices", "appareil", "appareils"),
    ("network", "networks", "réseau", "réseaux"), ("server", "servers", "serveur", "serveurs"),
    ("connection", "connections", "connexion", "connexions"), ("session", "sessions", "session", "sessions"),
    ("window", "windows", "fenêtre", "fenêtres"), ("tab", "tabs", "onglet", "onglets"),
    ("panel", "panels", "panneau", "panneaux"), ("toolbar", "toolbars", "barre d'outils", "barres d'outils"),
    ("shortcut", "shortcuts", "raccourci", "raccourcis"), ("setting", "settings", "paramètre", "paramètres"),
    ("password", "passwords", "mot de passe", "mots de passe"), ("certificate", "certificates", "certificat", "certificats"),
    ("key", "keys", "clé", "clés"), ("license", "licenses", "licence", "licences"),
    ("language", "languages", "langue", "langues"), ("dictionary", "dictionaries", "dictionnaire", "dictionnaires"),
    ("attachment", "attachments", "pièce jointe", "pièces jointes"), ("draft", "drafts", "brouillon", "brouillons"),
    ("note", "notes", "note", "notes"), ("task", "tasks", "tâche", "tâches"),
    ("event", "events", "événement", "événements"), ("reminder", "reminders", "rappel", "rappels"),
    ("invoice", "invoices", "facture", "factures"), ("order", "orders", "commande", "commandes"),
    ("customer", "customers", "client", "clients"), ("product", "products", "produit", "produits"),
    ("category", "categories", "catégorie", "catégories"), ("tag", "tags", "étiquette", "étiquettes"),
    ("comment", "comments", "commentaire", "commentaires"), ("channel", "channels", "canal", "canaux"),
    ("user", "users", "utilisateur", "utilisateurs"), ("group", "groups", "groupe", "groupes"),
]

ADJECTIVES = [
    ("selected", "sélectionné"), ("current", "actuel"), ("default", "par défaut"), ("new", "nouveau"),
    ("recent", "récent"), ("shared", "partagé"), ("local", "local"), ("remote", "distant"),
    ("hidden", "masqué"), ("empty", "vide"), ("temporary", "temporaire"), ("protected", "protégé"),
    ("read-only", "en lecture seule"), ("encrypted", "chiffré"), ("compressed", "compressé"),
    ("unsaved", "non enregistré"), ("external", "externe"), ("primary", "principal"),
    ("secondary", "secondaire"), ("archived", "archivé"), ("pending", "en attente"),
    ("active", "actif"), ("inactive", "inactif"), ("custom", "personnalisé"), ("previous", "précédent"),
    ("next", "suivant"), ("original", "d'origine"), ("imported", "importé"), ("linked", "lié"),
    ("missing", "manquant"), ("damaged", "endommagé"), ("private", "privé"),
]

REASONS = [
    ("access denied", "accès refusé"), ("the disk is full", "le disque est plein"),
    ("the network is unavailable", "le réseau est indisponible"), ("the file is in use", "le fichier est utilisé"),
    ("the operation timed out", "le délai est dépassé"), ("the format is not supported", "le format n'est pas pris en charge"),
    ("not enough memory", "mémoire insuffisante"), ("the server did not respond", "le serveur n'a pas répondu"),
    ("the name is already taken", "le nom est déjà pris"), ("the path is too long", "le chemin est trop long"),
    ("the item no longer exists", "l'élément n'existe plus"), ("the signature is invalid", "la signature n'est pas valide"),
    ("the license has expired", "la licence a expiré"), ("an unknown error occurred", "une erreur inconnue s'est produite"),
    ("the device is not ready", "l'appareil n'est pas prêt"), ("the password is wrong", "le mot de passe est incorrect"),
    ("the quota is exceeded", "le quota est dépassé"), ("the link is broken", "le lien est rompu"),
    ("the data is corrupt", "les données sont corrompues"), ("you are offline", "vous êtes hors ligne"),
    ("the volume is read-only", "le volume est en lecture seule"), ("the request was refused", "la demande a été refusée"),
    ("the version is too old", "la version est trop ancienne"), ("the checksum does not match", "la somme de contrôle ne correspond pas"),
]

PLACES = [
    ("in the sidebar", "dans le panneau latéral"), ("on this device", "sur cet appareil"),
    ("in the cloud", "dans le nuage"), ("on the server", "sur le serveur"),
    ("in this folder", "dans ce dossier"), ("in the trash", "dans la corbeille"),
    ("for all users", "pour tous les utilisateurs"), ("for this session", "pour cette session"),
    ("in the background", "en arrière-plan"), ("at startup", "au démarrage"),
    ("on the next restart", "au prochain redémarrage"), ("in read-only mode", "en mode lecture seule"),
    ("without asking", "sans demander"), ("automatically", "automatiquement"),
    ("every day", "chaque jour"), ("after each change", "après chaque modification"),
]


class Random:
    """splitmix64: the same numbers on every Python."""

    def __init__(self, seed):
        self.state = seed & 0xFFFF_FFFF_FFFF_FFFF

    def next(self):
        self.state = (self.state + 0x9E37_79B9_7F4A_7C15) & 0xFFFF_FFFF_FFFF_FFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58_476D_1CE4_E5B9) & 0xFFFF_FFFF_FFFF_FFFF
        z = ((z ^ (z >> 27)) * 0x94D0_49BB_1331_11EB) & 0xFFFF_FFFF_FFFF_FFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def pick(self, items):
        return items[self.below(len(items))]

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


def cap(text):
    return text[:1].upper() + text[1:]


# Templates: each draws its words and returns (English, French), both with
# quorvin specifiers. The first group has no specifier.
def plain_action(r):
    v, o, a = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES)
    return f"{cap(v[0])} {a[0]} {o[0]}", f"{cap(v[3])} le {o[2]} {a[1]}"


def plain_action_place(r):
    v, o, a, p = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES), r.pick(PLACES)
    return f"{cap(v[0])} the {a[0]} {o[1]} {p[0]}", f"{cap(v[3])} les {o[3]} {a[1]}s {p[1]}"


def plain_failure(r):
    v, o, a, why = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES), r.pick(REASONS)
    return (f"Cannot {v[0]} the {a[0]} {o[0]}: {why[0]}.",
            f"Impossible de {v[3]} le {o[2]} {a[1]} : {why[1]}.")


def plain_question(r):
    v, o, a = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES)
    return (f"Do you want to {v[0]} the {a[0]} {o[1]}?",
            f"Voulez-vous {v[3]} les {o[3]} {a[1]}s ?")


def plain_status(r):
    v, o, a, p = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES), r.pick(PLACES)
    return (f"The {a[0]} {o[0]} was {v[1]} {p[0]}.",
            f"Le {o[2]} {a[1]} a été {v[4]} {p[1]}.")


def plain_progress(r):
    v, o, a = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES)
    return f"{cap(v[2])} {a[0]} {o[1]}...", f"{cap(v[5])} {o[3]} {a[1]}s en cours..."


def one_failure(r):
    v, o, a, why = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES), r.pick(REASONS)
    return (f"Cannot {v[0]} {a[0]} {o[0]} %1:s: {why[0]}.",
            f"Impossible de {v[3]} le {o[2]} {a[1]} %1:s : {why[1]}.")


def one_count(r):
    v, o, a, p = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES), r.pick(PLACES)
    return f"%1:d {a[0]} {o[1]} {v[1]} {p[0]}", f"%1:d {o[3]} {a[1]}s {v[4]}s {p[1]}"


def two_moved(r):
    v, o, a, p = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES), r.pick(PLACES)
    return (f"{cap(v[1])} %1:d {a[0]} {o[1]} to %2:s {p[0]}",
            f"Vers %2:s {p[1]} : %1:d {o[3]} {a[1]}s {v[4]}s")


def two_owner(r):
    v, o, a, p = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES), r.pick(PLACES)
    return (f"%1:s {v[1]} the {a[0]} {o[0]} %2:s {p[0]}",
            f"Le {o[2]} {a[1]} %2:s a été {v[4]} {p[1]} par %1:s")


def two_found(r):
    v, o, a, p = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES), r.pick(PLACES)
    return (f"%1:d {a[0]} {o[1]} {v[1]} in %2:s {p[0]}",
            f"%1:d {o[3]} {a[1]}s {v[4]}s dans %2:s {p[1]}")


def two_space(r):
    v, o, a = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES)
    return (f"%1:.1f MB free on %2:s to {v[0]} the {a[0]} {o[1]}",
            f"Pour {v[3]} les {o[3]} {a[1]}s, %2:s a %1:.1f Mo libres")


def three_progress(r):
    v, o, a, p = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES), r.pick(PLACES)
    return (f"{cap(v[2])} {a[0]} {o[0]} %1:s {p[0]} (%2:d of %3:d)...",
            f"{cap(v[5])} {o[2]} {a[1]} %1:s {p[1]} (%2:d sur %3:d)...")


def three_when(r):
    v, o, a, p = r.pick(VERBS), r.pick(OBJECTS), r.pick(ADJECTIVES), r.pick(PLACES)
    return (f"%1:s {v[1]} the {a[0]} {o[0]} %2:s at %3:s {p[0]}",
            f"À %3:s, %1:s a {v[4]} le {o[2]} {a[1]} %2:s {p[1]}")


PLAIN = [plain_action, plain_action_place, plain_failure, plain_question, plain_status, plain_progress]
WITH_SPECIFIERS = [one_failure, one_count, two_moved, two_owner, two_found, two_space,
                   three_progress, three_when]

SPECIFIER = re.compile(r"%(\d+):([^diouxXeEfgGcCsSnp%]*[diouxXeEfgGcCsSnp])")

# The message that the formatting benchmarks format, in every catalogue.
FORMAT_ENGLISH = "Copied %1:d files to %2:s"
FORMAT_TRANSLATED = "Vers %2:s : %1:d fichiers copiés"


def gettext_form(text):
    return SPECIFIER.sub(r"%\1$\2", text)


def draw_message(r):
    template = r.pick(WITH_SPECIFIERS) if r.below(3) == 0 else r.pick(PLAIN)
    return template(r)


def draw_messages(r, count, taken):
    """`count` new pairs whose English texts are 8 to 100 bytes and not in `taken`."""
    out = []
    while len(out) < count:
        english, translated = draw_message(r)
        if not 8 <= len(english.encode()) <= 100 or english in taken:
            continue
        taken.add(english)
        out.append((english, translated))
    return out


def wrapped(text, width=72):
    """The text as the lines of a block: cut once at a space past `width`
    bytes, so that joining the lines with one space gives the text back."""
    if len(text.encode()) <= width:
        return text
    cut = text.find(" ", width // 2)
    return text if cut < 0 else text[:cut] + "\n" + text[cut + 1:]


def tsv_field(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def po_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_catalogue(out_dir, n, compile_mo=True):
    r = Random(SEED ^ n)
    taken = {FORMAT_ENGLISH}
    pairs = draw_messages(r, n - 1, taken)
    pairs.insert(r.below(n), (FORMAT_ENGLISH, FORMAT_TRANSLATED))
    misses = draw_messages(r, n, taken)

    directory = os.path.join(out_dir, str(n))
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "catalogue.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(f"Benchmark catalogue of {n} pairs, generated by generate_catalogue.py.\n\n")
        for english, translated in pairs:
            f.write(f":ENGLISH:\n{english}\n\n:TRANSLATED:\n{wrapped(translated)}\n\n")
    with open(os.path.join(directory, "catalogue.po"), "w", encoding="utf-8", newline="\n") as f:
        f.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n'
                '"Language: fr\\n"\n\n')
        for english, translated in pairs:
            f.write(f"msgid {po_string(gettext_form(english))}\n"
                    f"msgstr {po_string(gettext_form(translated))}\n\n")

    with open(os.path.join(directory, "pairs.tsv"), "w", encoding="utf-8", newline="\n") as f:
        for english, translated in pairs:
            fields = (english, translated, gettext_form(english), gettext_form(translated))
            f.write("\t".join(map(tsv_field, fields)) + "\n")
    order = list(range(n))
    r.shuffle(order)
    with open(os.path.join(directory, "order.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(f"{i}\n" for i in order))
    with open(os.path.join(directory, "misses.tsv"), "w", encoding="utf-8", newline="\n") as f:
        for english, _ in misses:
            f.write(f"{tsv_field(english)}\t{tsv_field(gettext_form(english))}\n")

    if not compile_mo:
        return
    messages = os.path.join(out_dir, "locale", "fr", "LC_MESSAGES")
    os.makedirs(messages, exist_ok=True)
    subprocess.run(["msgfmt", "-o", os.path.join(messages, f"quorvin-bench-{n}.mo"),
                    os.path.join(directory, "catalogue.po")], check=True)


def write_hostile(out_dir):
    """One English block of 200,000 lines, and one 50 MB physical line as a
    translation, each of realistic words rather than one repeated byte."""
    r = Random(SEED)
    directory = os.path.join(out_dir, "hostile")
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "block200k.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(":ENGLISH:\n")
        for _ in range(200_000):
            f.write(draw_message(r)[0] + "\n")
        f.write("\n:TRANSLATED:\nUn bloc de deux cent mille lignes\n\n")
    words = " ".join(draw_message(r)[1] for _ in range(2000)).encode()
    size = 50 << 20
    with open(os.path.join(directory, "line50m.txt"), "wb") as f:
        f.write(b":ENGLISH:\nOne line of fifty megabytes\n\n:TRANSLATED:\n")
        for start in range(0, size, len(words)):
            f.write(words[: size - start])
        f.write(b"\n\n")


def main(argv):
    compile_mo = "--no-mo" not in argv
    argv = [a for a in argv if a != "--no-mo"]
    if len(argv) < 3:
        sys.exit(__doc__)
    out_dir = argv[1]
    for arg in argv[2:]:
        if arg == "--hostile":
            write_hostile(out_dir)
        else:
            write_catalogue(out_dir, int(arg), compile_mo)


if __name__ == "__main__":
    main(sys.argv)
