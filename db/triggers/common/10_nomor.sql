SET SESSION sql_mode = 'NO_ENGINE_SUBSTITUTION';

-- Numbers taken out of tb_nomor (a series started over) are taken out of
-- this server's count too: the series continues after what is left.

DELIMITER $$

CREATE OR REPLACE TRIGGER tb_nomor_ad AFTER DELETE ON tb_nomor FOR EACH ROW
BEGIN
  DELETE FROM tb_nomor_jalan WHERE Seri = OLD.Seri AND Periode = OLD.Periode;
END$$

DELIMITER ;
