-- Depends on 01: loaded after it because files load in name order.
CREATE TABLE IF NOT EXISTS tm_item_log (Kode VARCHAR(10), Pesan VARCHAR(100),
  FOREIGN KEY (Kode) REFERENCES tm_item (Kode)) ENGINE=InnoDB;
